/*
 * Checks that TimeScaleAnimator writes its timescale field to Time in each frame, so a value set
 * by other code lasts only until the next one.
 */
#include "core/TimeScaleAnimator.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

TEST(TimeScaleAnimator, AppliesItsValueEveryFrame) {
    engine::TypeRegistry types;
    engine::Time time;
    engine::World world(types, time);
    auto* animator = world.CreateObject("anim").AddComponent<TimeScaleAnimator>();
    world.Frame(0.0166667);
    // An untouched field applies 1, which is normal speed.
    EXPECT_FLOAT_EQ(time.timeScale(), 1.0f);
    animator->timescale = 0.25f;
    world.Frame(0.0166667);
    EXPECT_FLOAT_EQ(time.timeScale(), 0.25f);
    time.SetTimeScale(1.0f);
    world.Frame(0.0166667);
    EXPECT_FLOAT_EQ(time.timeScale(), 0.25f) << "an animated value wins over other writers each frame";
}
