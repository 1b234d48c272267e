#pragma once

#include <cstdint>

namespace engine::bench {

// Heap allocations made through operator new since start; 0 always under ASan, which brings its
// own allocator.
uint64_t AllocationCount();

} // namespace engine::bench
