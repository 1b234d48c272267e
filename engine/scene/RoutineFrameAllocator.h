#pragma once

#include <cstddef>

namespace engine {

// Where routine frames live. Routines that start every few seconds (a jump, a camera shake, a room
// being laid) would otherwise take a heap block each time; freed frames are kept in free lists by
// size class and handed out again, carved from large chunks that are never returned. Frames past the
// largest class go to the heap. Main thread only, like every routine.
class RoutineFrameAllocator {
public:
    static constexpr size_t kClassBytes = 64;
    static constexpr size_t kClassCount = 64; // frames up to 4 KiB are pooled
    static constexpr size_t kChunkBytes = 64 * 1024;

    static void* Allocate(size_t bytes);
    // bytes is the size given to Allocate.
    static void Free(void* frame, size_t bytes) noexcept;

    // Frames handed out and not yet freed (tests).
    static size_t LiveFrames();
};

} // namespace engine
