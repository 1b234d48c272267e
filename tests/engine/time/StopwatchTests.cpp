/*
 * Checks that a stopwatch begins idle at zero, runs after StartNew, repeats the same reading once
 * stopped, and goes back to zero on Reset.
 */
#include "engine/time/Stopwatch.h"

#include <gtest/gtest.h>

namespace {

TEST(StopwatchTests, MeasuresOnlyWhileRunning) {
    engine::Stopwatch stopwatch;
    EXPECT_FALSE(stopwatch.IsRunning());
    EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 0);
    stopwatch = engine::Stopwatch::StartNew();
    EXPECT_TRUE(stopwatch.IsRunning());
    stopwatch.Stop();
    const double frozen = stopwatch.ElapsedSeconds();
    EXPECT_GE(frozen, 0.0);
    EXPECT_EQ(stopwatch.ElapsedSeconds(), frozen);
    stopwatch.Reset();
    EXPECT_EQ(stopwatch.ElapsedSeconds(), 0.0);
}

}  // namespace
