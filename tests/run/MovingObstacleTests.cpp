// The sliding obstacles: the stepped mover turns within one step past its limit and waits there;
// the curve mover reaches its ends along its curve, and one whose ends coincide swaps (with its
// sound) every frame.
#include "run/MovingObstacle.h"
#include "run/MovingObstacleCurve.h"

#include "RoomObjectFixture.h"

#include "engine/log/LogCapture.h"
#include "engine/time/Time.h"

namespace roomtest {
namespace {

class MovingObstacleTests : public RoomObjectFixture {
protected:
    float Step() { return World().GetTime().fixedDeltaTime(); }
};

TEST_F(MovingObstacleTests, OvershootsByAtMostOneStepAndWaitsAtEachEnd) {
    struct Case {
        const char* name;
        MoveAxis axis;
        float velocity;
    };
    // The range is -1 to 1 and the start 0.5, so a positive velocity meets the upper limit after
    // 0.5 units and a negative one the lower limit after 1.5.
    const Case cases[] = {{"x, outward first", MoveAxis::X, 3.0f}, {"y, inward first", MoveAxis::Y, -4.0f},
                          {"z, slow", MoveAxis::Z, 2.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& object = World().CreateObject("Mover");
        MovingObstacle* mover = object.AddComponent<MovingObstacle>();
        mover->axis = c.axis;
        mover->min = -1.0f;
        mover->max = 1.0f;
        mover->startPos = 0.5f;
        mover->velocity = c.velocity;
        mover->waitTime = 0.5f;
        // The enum value serves as a vector index, so X, Y and Z have to stay 0, 1 and 2.
        const int i = static_cast<int>(c.axis);
        Frames(1);
        float lowest = 1e9f, highest = -1e9f;
        int stillSteps = 0, longestStill = 0, turns = 0;
        float last = object.GetTransform().LocalPosition()[i];
        for (int frame = 0; frame < 300; ++frame) {
            Frames(1);
            const float now = object.GetTransform().LocalPosition()[i];
            lowest = std::min(lowest, now);
            highest = std::max(highest, now);
            // The comparison is exact, so even a tiny drift during the wait would break the still
            // spell.
            if (now == last) {
                longestStill = std::max(longestStill, ++stillSteps);
            } else {
                // A turn counts when motion resumes after a still spell, so a wait that is still
                // running at the last frame is left out.
                if (stillSteps > 0) ++turns;
                stillSteps = 0;
            }
            last = now;
        }
        // The velocity can be negative, hence the absolute value. With a fixed step of 1/60 s,
        // velocity 3 gives 0.05, so the highest position may lie above 1 and up to 1.05, plus
        // rounding.
        const float step = std::abs(c.velocity) * Step();
        EXPECT_GE(lowest, -1.0f - step - 1e-4f);
        // Strictly past the limit: a mover clamped to -1 would fail here.
        EXPECT_LT(lowest, -1.0f);
        EXPECT_LE(highest, 1.0f + step + 1e-4f);
        EXPECT_GT(highest, 1.0f);
        EXPECT_GE(turns, 2);
        // The wait: half a second of fixed steps, give or take the step it ends on.
        EXPECT_NEAR(longestStill * Step(), mover->waitTime, Step() * 1.5f);
        World().Destroy(object);
    }
}

TEST_F(MovingObstacleTests, PauseFromOutsideHoldsItForTheWait) {
    engine::GameObject& object = World().CreateObject("Mover");
    MovingObstacle* mover = object.AddComponent<MovingObstacle>();
    mover->velocity = 1.0f;
    // A wait of 0.25 s is 15 frames at 60 a second: 12 frames after the pause the mover must still
    // stand, and after 22 it must have moved on.
    mover->waitTime = 0.25f;
    Frames(2);
    mover->Pause();
    const float at = object.GetTransform().LocalPosition().x;
    Frames(12);
    EXPECT_EQ(object.GetTransform().LocalPosition().x, at);
    Frames(10);
    EXPECT_GT(object.GetTransform().LocalPosition().x, at);
}

class MovingObstacleCurveTests : public RoomObjectFixture {
protected:
    // Places the object off the origin on y and z, so a test can see that moving along x leaves
    // them alone. The returned reference lasts only as long as its object.
    MovingObstacleCurve& Mover(float start, float end, float duration, engine::AnimationCurve curve = {}) {
        engine::GameObject& object = World().CreateObject("CurveMover");
        object.GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
        MovingObstacleCurve* mover = object.AddComponent<MovingObstacleCurve>();
        mover->axis = MoveAxis::X;
        mover->startPosition = start;
        mover->endPosition = end;
        mover->duration = duration;
        mover->curve = std::move(curve);
        mover->audioSource.Reset(&Source(object, "Sounds/Hit"));
        return *mover;
    }
};

TEST_F(MovingObstacleCurveTests, ReachesEachEndAlongItsCurveEvenWhenTheCurveLandsInexactly) {
    // An eased curve whose last key is a hair under 1: the arrival counts anyway.
    const engine::AnimationCurve eased({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.99999f, 0.0f, 0.0f}});
    // The eased curve stops 0.00001 of the 4 unit leg short, which is 0.00004, well inside the
    // 1e-3 allowed below.
    for (const engine::AnimationCurve& curve : {engine::AnimationCurve(), eased}) {
        MovingObstacleCurve& mover = Mover(-2.0f, 2.0f, 0.5f, curve);
        engine::AudioSource& sound = *mover.audioSource;
        Frames(1);
        EXPECT_EQ(mover.GetTransform().LocalPosition().y, 2.0f);
        Audio().ClearHistory();
        float lowest = 1e9f, highest = -1e9f;
        for (int i = 0; i < 65; ++i) { // about two legs
            Frames(1);
            const float x = mover.GetTransform().LocalPosition().x;
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
        }
        EXPECT_NEAR(highest, 2.0f, 1e-3f);
        EXPECT_NEAR(lowest, -2.0f, 1e-3f);
        // Two arrivals are expected; one more or less is allowed because the 65 frames need not
        // line up with the legs.
        EXPECT_GE(Plays(sound).size(), 1u);
        EXPECT_LE(Plays(sound).size(), 3u);
        World().Destroy(mover.GetGameObject());
        Frames(1);
    }
}

TEST_F(MovingObstacleCurveTests, CoincidingEndsSwapAndSoundEveryFrame) {
    MovingObstacleCurve& mover = Mover(1.5f, 1.5f, 2.0f);
    Frames(2);
    engine::AudioSource& sound = *mover.audioSource;
    Audio().ClearHistory();
    Frames(10);
    EXPECT_EQ(mover.GetTransform().LocalPosition().x, 1.5f);
    // One frame's worth of run time, although the duration is 2 s: each swap starts the leg
    // afresh, so the time never adds up.
    EXPECT_EQ(mover.runTime, World().GetTime().deltaTime());
    EXPECT_EQ(Plays(sound).size(), 10u);
}

TEST_F(MovingObstacleCurveTests, ANonPositiveDurationIsLoggedAndTakesTheDefault) {
    engine::LogCapture log;
    engine::GameObject& object = World().CreateObject("CurveMover");
    // Kept inactive while the component is added, so the zero duration is already in place when
    // the object becomes active.
    object.SetActive(false);
    MovingObstacleCurve* mover = object.AddComponent<MovingObstacleCurve>();
    mover->duration = 0.0f;
    object.SetActive(true);
    Frames(3);
    EXPECT_EQ(mover->duration, MovingObstacleCurve::kDefaultDuration);
    // A division by the zero duration would show up here as an infinite or NaN position.
    EXPECT_TRUE(std::isfinite(object.GetTransform().LocalPosition().x));
    EXPECT_FALSE(log.Lines().empty());
}

} // namespace
} // namespace roomtest
