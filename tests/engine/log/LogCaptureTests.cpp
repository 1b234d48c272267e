/*
 * Nested captures record the same log, matching whole lines unless a part is asked for.
 */
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(LogCaptureTests, CaptureCountsWholeLinesAndStopsWhenDestroyed) {
    engine::LogCapture outer;
    {
        engine::LogCapture inner;
        engine::LogInfo("tick");
        engine::LogInfo("tick");
        engine::LogInfo("tick tock");
        EXPECT_EQ(inner.Count("tick"), 2);
        EXPECT_TRUE(inner.ContainsPart("tock"));
        EXPECT_FALSE(inner.Contains("tic"));
    }
    engine::LogInfo("after");
    // The three lines logged in the inner scope plus "after" make 4.
    EXPECT_EQ(outer.Lines().size(), 4u);
    outer.Clear();
    EXPECT_TRUE(outer.Lines().empty());
}

}  // namespace
