/*
 * Checks that coroutine frames are recycled instead of going to the heap each time. Sizes are
 * grouped into classes, and a freed block serves the next request of its class. The second test
 * applies this to a real Routine and counts allocations.
 */
#include "engine/scene/RoutineFrameAllocator.h"
#include "engine/scene/Routine.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace {

engine::Routine Waiting() { co_await engine::NextFrame(); }

TEST(RoutineFrameAllocator, FreedFramesAreHandedOutAgainBySizeClass) {
    using engine::RoutineFrameAllocator;
    void* first = RoutineFrameAllocator::Allocate(100);
    RoutineFrameAllocator::Free(first, 100);
    // 100 and 120 bytes share the 128-byte class; 200 does not.
    void* again = RoutineFrameAllocator::Allocate(120);
    EXPECT_EQ(again, first);
    void* other = RoutineFrameAllocator::Allocate(200);
    EXPECT_NE(other, first);
    RoutineFrameAllocator::Free(other, 200);
    RoutineFrameAllocator::Free(again, 120);
    // Frames past the largest class come from the heap and go back to it.
    const size_t huge = RoutineFrameAllocator::kClassBytes * RoutineFrameAllocator::kClassCount + 1;
    const size_t live = RoutineFrameAllocator::LiveFrames();
    void* big = RoutineFrameAllocator::Allocate(huge);
    EXPECT_EQ(RoutineFrameAllocator::LiveFrames(), live);
    RoutineFrameAllocator::Free(big, huge);
}

TEST(RoutineFrameAllocator, ARoutineMadeAgainAllocatesNothing) {
    const size_t live = engine::RoutineFrameAllocator::LiveFrames();
    { engine::Routine warm = Waiting(); }
    EXPECT_EQ(engine::RoutineFrameAllocator::LiveFrames(), live);
    const uint64_t before = engine::bench::AllocationCount();
    {
        engine::Routine again = Waiting();
        // Confirms that the frame does come from the allocator, so an unchanged count below is not
        // due to the compiler removing the frame.
        EXPECT_EQ(engine::RoutineFrameAllocator::LiveFrames(), live + 1);
    }
    EXPECT_EQ(engine::bench::AllocationCount(), before);
}

} // namespace
