/*
 * Checks a queue of fixed capacity that drops its oldest element when full; Size is the capacity
 * and Count the number held.
 */
#include "core/FixedSizedQueue.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace {

TEST(FixedSizedQueueTests, KeepsTheLastSizeElementsOldestFirst) {
    FixedSizedQueue<glm::vec2> queue(5);
    EXPECT_EQ(queue.Size(), 5);
    // Seven elements go into five places, so 1 and 2 fall out and index 0 holds 3.
    for (int i = 1; i <= 7; ++i) queue.Enqueue(glm::vec2(static_cast<float>(i), 0.0f));
    ASSERT_EQ(queue.Count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(queue.ElementAt(i).x, static_cast<float>(i + 3)) << i;

    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    queue.Enqueue(glm::vec2(9.0f, 0.0f));
    EXPECT_EQ(queue.Count(), 1);
    EXPECT_EQ(queue.ElementAt(0).x, 9.0f);
}

TEST(FixedSizedQueueTests, OutOfRangeAndEmptyQueuesAreHarmless) {
    FixedSizedQueue<int> queue(2);
    queue.Enqueue(4);
    // An index outside the queue gives a zero value, and a negative capacity becomes 0.
    EXPECT_EQ(queue.ElementAt(-1), 0);
    EXPECT_EQ(queue.ElementAt(2), 0);
    FixedSizedQueue<int> none(0);
    none.Enqueue(1);
    EXPECT_EQ(none.Count(), 0);
    FixedSizedQueue<int> negative(-3);
    EXPECT_EQ(negative.Size(), 0);
}

} // namespace
