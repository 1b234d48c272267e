/*
 * Checks the vector and quaternion helpers by what they do to known directions, with +Z as
 * forward, +Y as up and +X as right. Rotations are compared either through
 * VectorMath::Approximately, which accepts q and -q as equal, or by turning a vector and passing
 * the result to Near. Several tests use one helper to check another, such as AngleAxis for
 * SignedAngle, Slerp and Euler, so a fault in AngleAxis would show up in many of them.
 */
#include "engine/math/VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::VectorMath;

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    // A NaN component makes this comparison false, so it is reported as a failure.
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The cases bracket a squared distance of 1e-10, which is a length of 1e-5: 9e-6 squares to
// 8.1e-11 and passes, 1.1e-5 squares to 1.21e-10 and fails. Two axes of 8e-6 sum to 1.28e-10 and
// fail too.
TEST(VectorMathTests, ApproximatelyUsesSquaredDistanceOf1e10) {
    const glm::vec3 a(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(VectorMath::Approximately(a, a));
    EXPECT_TRUE(VectorMath::Approximately(a, a + glm::vec3(9e-6f, 0.0f, 0.0f)));
    EXPECT_FALSE(VectorMath::Approximately(a, a + glm::vec3(1.1e-5f, 0.0f, 0.0f)));
    // Per-axis differences below the tolerance can still add up past it.
    EXPECT_FALSE(VectorMath::Approximately(a, a + glm::vec3(8e-6f, 8e-6f, 0.0f)));
    EXPECT_TRUE(VectorMath::Approximately(glm::vec2(0.0f), glm::vec2(5e-6f, 0.0f)));
    const glm::quat q = VectorMath::Euler({10.0f, 20.0f, 30.0f});
    // Negating all four components leaves the rotation unchanged, so the two must compare equal.
    EXPECT_TRUE(VectorMath::Approximately(q, -q));
    EXPECT_FALSE(VectorMath::Approximately(q, VectorMath::Euler({10.0f, 21.0f, 30.0f})));
}

// The sign follows the side of the axis on which cross(From, To) lies: right cross forward is (0,
// -1, 0), against up, hence -90. Opposite vectors have a zero cross product and count as +180. A
// zero vector gives 0, and a tilted axis changes the sign at most, not the size.
TEST(VectorMathTests, AnglesBetweenVectors) {
    const struct {
        const char* Name;
        glm::vec3 From, To, Axis;
        float Unsigned, Signed;
    } cases[] = {
        {"right to forward about up", {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 90.0f, -90.0f},
        {"forward to right about up", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 90.0f, 90.0f},
        {"forward to up about right", {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, 90.0f, -90.0f},
        {"opposite", {0, 0, 1}, {0, 0, -3}, {0, 1, 0}, 180.0f, 180.0f},
        {"same direction, other length", {0, 0, 2}, {0, 0, 5}, {0, 1, 0}, 0.0f, 0.0f},
        {"zero vector", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.0f, 0.0f},
        {"45 degrees", {0, 0, 1}, {1, 0, 1}, {0, 1, 0}, 45.0f, 45.0f},
        {"axis off the plane still signs", {0, 0, 1}, {1, 0, 0}, {0.2f, 1, 0.1f}, 90.0f, 90.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(VectorMath::Angle(c.From, c.To), c.Unsigned, 1e-3f) << c.Name;
        EXPECT_NEAR(VectorMath::SignedAngle(c.From, c.To, c.Axis), c.Signed, 1e-3f) << c.Name;
    }
}

TEST(VectorMathTests, SignedAngleAgreesWithTheTurnThatProducesIt) {
    // The turns stay inside -180 to 180, where each rotation has a single signed angle.
    for (float degrees : {-170.0f, -45.0f, 0.0f, 30.0f, 120.0f}) {
        const glm::vec3 turned = VectorMath::AngleAxis(degrees, {0, 1, 0}) * glm::vec3(0, 0, 1);
        EXPECT_NEAR(VectorMath::SignedAngle({0, 0, 1}, turned, {0, 1, 0}), degrees, 1e-3f);
    }
}

TEST(VectorMathTests, MoveTowardsAndSmoothDamp) {
    EXPECT_TRUE(Near(VectorMath::MoveTowards({0, 0, 0}, {0, 0, 10}, 3.0f), {0, 0, 3}));
    // The target is 5 away, so a step of 10 must land on it. The next case has no distance to
    // cover and must not yield NaN from dividing by it.
    EXPECT_TRUE(Near(VectorMath::MoveTowards({0, 0, 0}, {3, 4, 0}, 10.0f), {3, 4, 0}));
    EXPECT_TRUE(Near(VectorMath::MoveTowards({1, 1, 1}, {1, 1, 1}, 1.0f), {1, 1, 1}));

    glm::vec3 velocity(0.0f);
    glm::vec3 value(0.0f);
    const glm::vec3 target(10.0f, -4.0f, 2.0f);
    // The walk starts at the origin, so the target itself is the approach direction, and the dot
    // product below turns positive once the value passes the target.
    for (int i = 0; i < 600; ++i) {
        value = VectorMath::SmoothDamp(value, target, velocity, 0.2f, 1e9f, 1.0f / 60.0f);
        // Never past the target along the approach.
        EXPECT_LE(glm::dot(target - glm::vec3(0.0f), value - target), 1e-4f);
    }
    EXPECT_TRUE(Near(value, target, 1e-3f));
    // The loop above leaves its own velocity behind, so it is cleared before the speed limit is
    // tested: 5 * 0.1 allows a move of 0.5.
    velocity = glm::vec3(0.0f);
    const glm::vec3 step = VectorMath::SmoothDamp({0, 0, 0}, {0, 0, 1000}, velocity, 1.0f, 5.0f, 0.1f);
    EXPECT_LE(glm::length(step), 5.0f * 0.1f + 1e-4f);
}

TEST(VectorMathTests, LookRotationTurnsForwardOntoTheDirection) {
    const struct {
        const char* Name;
        glm::vec3 Forward, Up;
    } cases[] = {
        {"ahead", {0, 0, 1}, {0, 1, 0}},
        {"right", {1, 0, 0}, {0, 1, 0}},
        {"behind", {0, 0, -1}, {0, 1, 0}},
        {"down and ahead", {0, -1, 1}, {0, 1, 0}},
        {"straight up", {0, 1, 0}, {0, 1, 0}},
        {"straight down", {0, -2, 0}, {0, 1, 0}},
        {"tilted up vector", {0, 0, 1}, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        const glm::quat q = VectorMath::LookRotation(c.Forward, c.Up);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f) << c.Name;
        // Forward need not be a unit vector, as in {0, -2, 0}, so the expected side is normalized.
        EXPECT_TRUE(Near(q * glm::vec3(0, 0, 1), glm::normalize(c.Forward))) << c.Name;
        // When forward is parallel to up, as in the two straight cases, up does not fix the roll,
        // so the checks on these axes are skipped.
        const glm::vec3 up = q * glm::vec3(0, 1, 0);
        const glm::vec3 right = q * glm::vec3(1, 0, 0);
        // The local up stays on the up vector's side; right is level with it.
        if (glm::length(glm::cross(c.Forward, c.Up)) > 1e-4f) {
            EXPECT_GT(glm::dot(up, c.Up), 0.0f) << c.Name;
            EXPECT_NEAR(glm::dot(right, c.Up), 0.0f, 1e-4f) << c.Name;
        }
    }
    const glm::quat right = VectorMath::LookRotation({1, 0, 0});
    EXPECT_TRUE(VectorMath::Approximately(right, VectorMath::AngleAxis(90.0f, {0, 1, 0})));
    // With no direction to face, the result is the identity, written with w first.
    EXPECT_TRUE(VectorMath::Approximately(VectorMath::LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0)));
}

TEST(VectorMathTests, SlerpAndRotateTowards) {
    const glm::quat a(1, 0, 0, 0);
    const glm::quat b = VectorMath::AngleAxis(90.0f, {0, 1, 0});
    EXPECT_TRUE(VectorMath::Approximately(VectorMath::Slerp(a, b, 0.5f), VectorMath::AngleAxis(45.0f, {0, 1, 0})));
    // Slerp clamps t = 2 to 1 and ends at b, while SlerpUnclamped carries the 90 degree turn on to
    // 180.
    EXPECT_TRUE(VectorMath::Approximately(VectorMath::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(VectorMath::Approximately(VectorMath::SlerpUnclamped(a, b, 2.0f), VectorMath::AngleAxis(180.0f, {0, 1, 0})));
    // -b is the same rotation; the blend must still take the short way.
    EXPECT_TRUE(VectorMath::Approximately(VectorMath::Slerp(a, -b, 0.5f), VectorMath::AngleAxis(45.0f, {0, 1, 0})));
    EXPECT_NEAR(VectorMath::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(VectorMath::Angle(b, b), 0.0f, 1e-3f);

    // The limit is in degrees: 30 of the 90 are used and 60 remain. A limit of 200 stops at b.
    const glm::quat step = VectorMath::RotateTowards(a, b, 30.0f);
    EXPECT_NEAR(VectorMath::Angle(a, step), 30.0f, 1e-2f);
    EXPECT_NEAR(VectorMath::Angle(step, b), 60.0f, 1e-2f);
    EXPECT_TRUE(VectorMath::Approximately(VectorMath::RotateTowards(a, b, 200.0f), b));
}

TEST(VectorMathTests, EulerAppliesZThenXThenY) {
    const glm::quat q = VectorMath::Euler({30.0f, 40.0f, 50.0f});
    // A quaternion product applies its rightmost factor first, so this turns about Z, then X, then
    // Y. Three different angles make a wrong order visible.
    const glm::quat expected = VectorMath::AngleAxis(40.0f, {0, 1, 0}) * VectorMath::AngleAxis(30.0f, {1, 0, 0}) *
                               VectorMath::AngleAxis(50.0f, {0, 0, 1});
    EXPECT_TRUE(VectorMath::Approximately(q, expected));
    EXPECT_TRUE(Near(VectorMath::Euler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0}));
    // Opposite vectors have no unique turning axis, so only the effect on the source vector is
    // checked.
    const glm::quat flip = VectorMath::FromToRotation({0, 0, 1}, {0, 0, -1});
    EXPECT_TRUE(Near(flip * glm::vec3(0, 0, 1), {0, 0, -1}));
    EXPECT_TRUE(Near(VectorMath::FromToRotation({1, 0, 0}, {0, 2, 0}) * glm::vec3(1, 0, 0), {0, 1, 0}));
}

} // namespace
