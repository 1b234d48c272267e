#pragma once

// Heap allocations made through operator new since the process started; the benchmarks read it
// before and after their loop to show a warm frame allocates nothing. Lives in its own file so
// the replaced operators are never inlined into callers.
long AllocationCount();
