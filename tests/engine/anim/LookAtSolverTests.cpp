/*
 * Pins down how the look-at solver turns a head's animated rotation toward a target point. One
 * test sweeps the blend weight and reads the resulting yaw; the other checks exact aim, an upright
 * head, the angle limit and a target with no direction. Each result is measured by rotating +z,
 * the facing axis, or by comparing rotations.
 */
#include "engine/anim/LookAtSolver.h"

#include "engine/math/VectorMath.h"

#include <gtest/gtest.h>

namespace {

using engine::LookAtSolver;
using engine::VectorMath;

TEST(LookAtSolverTests, WeightBlendsFromTheAnimatedFacingToTheTarget) {
    const glm::quat animated(1, 0, 0, 0); // facing +z
    const glm::vec3 head(0, 1, 0);
    const glm::vec3 target(5, 1, 0); // to the right, level with the head
    // From the head to the target is (5, 0, 0), a quarter turn from +z, so weight 0.5 gives 45
    // degrees. Weights 3 and -1 must act as 1 and 0.
    const struct {
        float Weight;
        float ExpectedYaw; // signed, about +y
    } cases[] = {{0.0f, 0.0f}, {0.5f, 45.0f}, {1.0f, 90.0f}, {3.0f, 90.0f}, {-1.0f, 0.0f}};
    for (const auto& c : cases) {
        LookAtSolver::Settings settings;
        settings.Weight = c.Weight;
        const glm::quat result = LookAtSolver::Solve(animated, head, target, settings);
        const glm::vec3 forward = result * glm::vec3(0, 0, 1);
        EXPECT_NEAR(VectorMath::SignedAngle({0, 0, 1}, forward, {0, 1, 0}), c.ExpectedYaw, 1e-2f) << c.Weight;
    }
}

TEST(LookAtSolverTests, FacesTheTargetExactlyAndHonoursTheLimit) {
    const glm::quat animated = VectorMath::Euler({0, 30, 0});
    const glm::vec3 head(1, 2, 3);
    const glm::vec3 target(-4, 6, 10);
    LookAtSolver::Settings settings;
    const glm::quat full = LookAtSolver::Solve(animated, head, target, settings);
    const glm::vec3 forward = full * glm::vec3(0, 0, 1);
    EXPECT_NEAR(VectorMath::Angle(forward, target - head), 0.0f, 0.05f);
    // The head stays upright: its right axis is level.
    EXPECT_NEAR((full * glm::vec3(1, 0, 0)).y, 0.0f, 1e-4f);

    // The animated facing is about 68 degrees away from the target, so a limit of 20 has to cut
    // the turn short.
    settings.MaxDegrees = 20.0f;
    const glm::quat limited = LookAtSolver::Solve(animated, head, target, settings);
    EXPECT_NEAR(VectorMath::Angle(animated, limited), 20.0f, 0.05f);
    // A target on the head itself gives no direction.
    EXPECT_TRUE(VectorMath::Approximately(LookAtSolver::Solve(animated, head, head, {}), animated));
}

} // namespace
