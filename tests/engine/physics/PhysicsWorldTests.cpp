/*
 * Drives a PhysicsWorld directly, without the engine, a scene file or components. Most tests build
 * a few bodies and colliders through a shared fixture, advance the world by a fixed step, and
 * compare the poses and velocities read back with values worked out by hand. Contact tests step
 * first, then drain the world's events into the fixture's buffers and search them there, so each
 * drain replaces what the last one left. Query tests mostly cast against static colliders straight
 * after creating them, with no step between. Two tests run the same calls twice and demand
 * identical results, since replays rely on that.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// The expected numbers take this as 1/60 s: 60 steps count as one second, and 300 m/s covers 5 m
// per step. Another default would shift many of the limits below.
constexpr float kStep = PhysicsWorld::kDefaultStep;

// Takes half sizes, so {0.5, 0.5, 0.5} makes a cube with sides of 1.
ShapeDesc BoxShape(const glm::vec3& half) {
    ShapeDesc s;
    s.Type = ShapeType::Box;
    s.HalfExtents = half;
    return s;
}

ShapeDesc SphereShape(float radius) {
    ShapeDesc s;
    s.Type = ShapeType::Sphere;
    s.Radius = radius;
    return s;
}

// A small scene builder over one world.
struct PhysicsFixture : ::testing::Test {
    PhysicsWorld world;

    // No body is set, so the collider stands by itself and its position is in world space. For a
    // collider with a body the position is an offset from that body.
    ColliderId Static(const ShapeDesc& shape, const glm::vec3& position, int layer = 0, bool trigger = false) {
        ColliderDesc d;
        d.Shape = shape;
        d.Position = position;
        d.Layer = layer;
        d.IsTrigger = trigger;
        return world.CreateCollider(d);
    }
    // Half height 0.5 around y = -0.5 puts the surface at y = 0, so a unit box or a sphere of
    // radius 0.5 rests with its centre at y = 0.5.
    ColliderId Ground(int layer = 0) { return Static(BoxShape({50, 0.5f, 50}), {0, -0.5f, 0}, layer); }

    // The body is created first because the collider description needs its id. The collider's own
    // id is handed out through the optional pointer, for tests that match contact events, since
    // those name colliders.
    BodyId Body(const ShapeDesc& shape, const glm::vec3& position, float mass = 1.0f, int layer = 0,
                ColliderId* collider = nullptr) {
        BodyDesc b;
        b.Position = position;
        b.Mass = mass;
        const BodyId body = world.CreateBody(b);
        ColliderDesc d;
        d.Shape = shape;
        d.Body = body;
        d.Layer = layer;
        const ColliderId c = world.CreateCollider(d);
        if (collider != nullptr) *collider = c;
        return body;
    }

    void Run(int steps) {
        for (int i = 0; i < steps; ++i) world.Step(kStep);
    }

    std::vector<ContactEvent> events;
    std::vector<ContactPoint> points;
    // The events since the last call.
    const std::vector<ContactEvent>& Take() {
        // Both buffers are refilled together. An event's FirstPoint is an index into the points of
        // the same drain, so the two must not be mixed across calls.
        world.TakeEvents(events, points);
        return events;
    }
    // Accepts the pair in either order, so callers need not know which collider the world reports
    // as A. The result points into the events buffer and goes stale at the next Take, so read it
    // before draining again.
    const ContactEvent* Find(ContactPhase phase, ColliderId a, ColliderId b, bool trigger) const {
        for (const ContactEvent& e : events) {
            const bool pair = (e.A == a && e.B == b) || (e.A == b && e.B == a);
            if (pair && e.Phase == phase && e.IsTrigger == trigger) return &e;
        }
        return nullptr;
    }
};

// ---- bodies ---------------------------------------------------------------------------------

struct DragCase {
    float Drag;
    float Target;
};

class DragTerminalSpeed : public PhysicsFixture, public ::testing::WithParamInterface<DragCase> {};

// Speed settles where the push equals the drag: force / mass = drag * speed. With drag 2 and
// target 30 the force is 3.5 * 2 * 30 = 210, an acceleration of 60, which drag cancels at exactly
// 30.
TEST_P(DragTerminalSpeed, ForceOfMassTimesDragTimesTargetSettlesAtTarget) {
    const DragCase c = GetParam();
    const float mass = 3.5f;
    const BodyId body = Body(BoxShape({0.5f, 0.5f, 0.5f}), {0, 10, 0}, mass);
    world.SetUseGravity(body, false);
    world.SetDrag(body, c.Drag);
    // 3000 steps are 50 seconds. The weakest drag, 0.5, has a time constant of 2 seconds, so even
    // that case has 25 of them to settle.
    for (int i = 0; i < 3000; ++i) {
        // The force is added anew before every step, as a push that lasted for one step only would
        // let the body slow down again.
        world.AddForce(body, {0, 0, mass * c.Drag * c.Target});
        world.Step(kStep);
    }
    EXPECT_NEAR(world.Velocity(body).z, c.Target, 0.02f * c.Target);
    // And the same when the force is an acceleration.
    world.SetVelocity(body, {0, 0, 0});
    for (int i = 0; i < 3000; ++i) {
        // Mass is left out here because an acceleration acts alike on any mass. Drag 10 and target
        // 67 need 670.
        world.AddForce(body, {0, 0, c.Drag * c.Target}, ForceMode::Acceleration);
        world.Step(kStep);
    }
    EXPECT_NEAR(world.Velocity(body).z, c.Target, 0.02f * c.Target);
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorldTests, DragTerminalSpeed,
                         ::testing::Values(DragCase{0.5f, 20.0f}, DragCase{2.0f, 30.0f}, DragCase{10.0f, 67.0f}));

TEST_F(PhysicsFixture, DragAloneDecaysVelocityAsDvDtIsMinusDragV) {
    const BodyId body = Body(SphereShape(0.5f), {0, 10, 0});
    world.SetUseGravity(body, false);
    world.SetDrag(body, 1.0f);
    world.SetVelocity(body, {0, 0, 10});
    Run(60); // one second
    // The exact solution is 10 * e^-1, about 3.68. Decaying by a factor of 1 - 1/60 per step gives
    // about 3.65 instead, so the tolerance leaves room for the integration method.
    EXPECT_NEAR(world.Velocity(body).z, 10.0f * std::exp(-1.0f), 0.1f);
}

TEST_F(PhysicsFixture, FrozenAxesHoldAgainstVelocitySetDirectlyForcesAndGravity) {
    const BodyId body = Body(BoxShape({0.5f, 0.5f, 0.5f}), {0, 3, 0});
    world.SetConstraints(body, RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    world.SetVelocity(body, {1, 5, 2});
    world.SetAngularVelocity(body, {3, 3, 3});
    // Read before any step: the setters themselves drop the frozen components, so y = 5 comes back
    // as 0 while x and z are kept.
    EXPECT_EQ(world.Velocity(body), glm::vec3(1, 0, 2));
    EXPECT_EQ(world.AngularVelocity(body), glm::vec3(0));
    world.AddForce(body, {0, 500, 0});
    world.AddTorque(body, {10, 10, 10}, ForceMode::Impulse);
    Run(30);
    // Gravity and the force of 500 both act along y, yet the height must not drift at all.
    EXPECT_FLOAT_EQ(world.BodyPosition(body).y, 3.0f);
    // Half a second at 1 m/s. The free axes keep moving while y is held.
    EXPECT_NEAR(world.BodyPosition(body).x, 0.5f, 0.02f);
    const glm::quat r = world.BodyRotation(body);
    // A quaternion and its negative are the same rotation, so the unturned body may have w = 1 or
    // w = -1.
    EXPECT_NEAR(std::abs(r.w), 1.0f, 1e-6f);
}

TEST_F(PhysicsFixture, FreezeRotationAloneLetsItFall) {
    const BodyId body = Body(BoxShape({0.5f, 0.5f, 0.5f}), {0, 3, 0});
    world.SetConstraints(body, RigidbodyConstraints::FreezeRotation);
    // Half a second of free fall is 0.5 * 9.81 * 0.25, about 1.23, which takes the body from 3 to
    // about 1.77.
    Run(30);
    EXPECT_LT(world.BodyPosition(body).y, 2.0f);
}

// A jump: y frozen, then in one frame y is freed and an upward impulse given, in either order.
class ConstraintChangeWithImpulse : public PhysicsFixture, public ::testing::WithParamInterface<bool> {};

// With the impulse first, y is still frozen when the force is added. It must therefore be kept
// until the step and judged by the constraints in force then, not dropped at the call.
TEST_P(ConstraintChangeWithImpulse, TakesEffectInTheSameStep) {
    const bool impulseFirst = GetParam();
    const float mass = 2.0f;
    const BodyId body = Body(BoxShape({0.5f, 0.5f, 0.5f}), {0, 1, 0}, mass);
    world.SetConstraints(body, RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    Run(5);
    if (impulseFirst) world.AddForce(body, {0, 10 * mass, 0}, ForceMode::Impulse);
    world.SetConstraints(body, RigidbodyConstraints::FreezeRotation);
    if (!impulseFirst) world.AddForce(body, {0, 10 * mass, 0}, ForceMode::Impulse);
    world.Step(kStep);
    // An impulse of 20 on mass 2 gives 10 m/s, and one step of gravity takes off about 0.16,
    // leaving 9.84. That lifts the body by about 0.16 in the step, hence the limit of 1.1 below.
    EXPECT_NEAR(world.Velocity(body).y, 10.0f - 9.81f * kStep, 1e-3f);
    EXPECT_GT(world.BodyPosition(body).y, 1.1f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorldTests, ConstraintChangeWithImpulse, ::testing::Bool());

TEST_F(PhysicsFixture, MaxAngularSpeedCapsSpin) {
    const BodyId body = Body(SphereShape(0.5f), {0, 10, 0});
    world.SetUseGravity(body, false);
    // Without this, angular drag could pull the spin below the cap and hide the value under test.
    world.SetAngularDrag(body, 0.0f);
    world.AddTorque(body, {0, 1000, 0}, ForceMode::VelocityChange);
    world.Step(kStep);
    // 7 is the cap a new body has when none is set. The request for 1000 is far above both this
    // cap and the later one of 50, so the reading is the cap itself.
    EXPECT_NEAR(glm::length(world.AngularVelocity(body)), 7.0f, 1e-3f);
    world.SetMaxAngularSpeed(body, 50.0f);
    world.AddTorque(body, {0, 1000, 0}, ForceMode::VelocityChange);
    world.Step(kStep);
    EXPECT_NEAR(glm::length(world.AngularVelocity(body)), 50.0f, 1e-2f);
}

TEST_F(PhysicsFixture, FastSmallSphereDoesNotTunnelThroughAThinWall) {
    // The wall is 0.05 thick, from z = 2.975 to 3.025. A ball covering 5 m per step goes from z =
    // 0 to z = 5 in its first step and has no end position touching the wall.
    Static(BoxShape({5, 5, 0.025f}), {0, 0, 3});
    for (const bool continuous : {true, false}) {
        const BodyId ball = Body(SphereShape(0.1f), {0, 0, 0});
        world.SetUseGravity(ball, false);
        world.SetContinuous(ball, continuous);
        world.SetVelocity(ball, {0, 0, 300}); // 5 m per step
        Run(20);
        if (continuous) {
            EXPECT_LT(world.BodyPosition(ball).z, 3.0f);
        } else {
            // This half proves the setup: if the ball stopped without continuous detection too,
            // the other half would show nothing.
            EXPECT_GT(world.BodyPosition(ball).z, 3.0f) << "the wall should be thin enough to tunnel without it";
        }
        // The next ball starts at the same place, so this one has to go first.
        world.DestroyBody(ball);
    }
    // A body of two parts (a compound) is swept as well.
    BodyDesc d;
    // SetContinuous is not called for this body, so the check also depends on what a body
    // description has by default.
    d.UseGravity = false;
    const BodyId pair = world.CreateBody(d);
    for (const float x : {-0.3f, 0.3f}) {
        ColliderDesc c;
        c.Shape = SphereShape(0.1f);
        c.Body = pair;
        // An offset from the body, which puts the two spheres 0.6 apart with the body's origin
        // between them.
        c.Position = {x, 0, 0};
        (void)world.CreateCollider(c);
    }
    world.SetVelocity(pair, {0, 0, 300});
    Run(20);
    EXPECT_LT(world.BodyPosition(pair).z, 3.0f);
}

TEST_F(PhysicsFixture, DepenetrationSpeedLimitsThePushOut) {
    Ground();
    // The box bottom is at y = -0.7, so it starts 0.7 deep in the ground. The two boxes are 10
    // apart and do not affect each other.
    const BodyId slow = Body(BoxShape({0.5f, 0.5f, 0.5f}), {-5, -0.2f, 0});
    const BodyId fast = Body(BoxShape({0.5f, 0.5f, 0.5f}), {5, -0.2f, 0});
    world.SetMaxDepenetrationSpeed(slow, 0.6f);
    world.SetMaxDepenetrationSpeed(fast, 10000.0f);
    world.Step(kStep);
    // At 0.6 m/s one step may lift the box by 0.01. The extra 0.02 is slack for the solver.
    EXPECT_LE(world.BodyPosition(slow).y - -0.2f, 0.6f * kStep + 0.02f);
    EXPECT_GT(world.BodyPosition(fast).y, world.BodyPosition(slow).y);
}

TEST_F(PhysicsFixture, ExplosionForceFallsOffAndLiftsWithTheUpwardModifier) {
    std::array<BodyId, 3> bodies;
    const std::array<float, 3> distance = {2.0f, 6.0f, 12.0f};
    for (size_t i = 0; i < bodies.size(); ++i) {
        bodies[i] = Body(SphereShape(0.25f), {distance[i], 0, 0});
        world.SetUseGravity(bodies[i], false);
        // The impulse falls off linearly as 1 - distance / radius. With mass 1 and radius 10, the
        // body at 2 gets 80 m/s, the one at 6 gets 40, and the one at 12 gets nothing.
        world.AddExplosionForce(bodies[i], 100.0f, {0, 0, 0}, 10.0f, 0.0f, ForceMode::Impulse);
    }
    world.Step(kStep);
    EXPECT_NEAR(world.Velocity(bodies[0]).x, 100.0f * (1 - 0.2f), 1e-2f);
    EXPECT_NEAR(world.Velocity(bodies[1]).x, 100.0f * (1 - 0.6f), 1e-2f);
    EXPECT_NEAR(world.Velocity(bodies[0]).y, 0.0f, 1e-4f);
    EXPECT_EQ(world.Velocity(bodies[2]), glm::vec3(0.0f)) << "beyond the radius";

    const BodyId lifted = Body(SphereShape(0.25f), {0, 0, 3});
    world.SetUseGravity(lifted, false);
    // The body is 3 from the centre, so the strength is 50 * (1 - 3/10) = 35. Lowering the centre
    // by 3 makes the direction (0, 3, 3), an even split between y and z.
    world.AddExplosionForce(lifted, 50.0f, {0, 0, 0}, 10.0f, 3.0f, ForceMode::Impulse);
    world.Step(kStep);
    const glm::vec3 v = world.Velocity(lifted);
    // Direction from the centre lowered by 3, magnitude from the real distance.
    EXPECT_NEAR(glm::length(v), 50.0f * 0.7f, 1e-2f);
    EXPECT_NEAR(v.y / v.z, 1.0f, 1e-3f);
}

TEST_F(PhysicsFixture, CharacterJointHoldsAHangingChain) {
    const BodyId upper = Body(BoxShape({0.1f, 0.5f, 0.1f}), {0, 4.5f, 0});
    const BodyId lower = Body(BoxShape({0.1f, 0.5f, 0.1f}), {0, 3.5f, 0});
    CharacterJointDesc pin;
    // With no connected body the joint pins to the world, at the anchor's starting place: 4.5 +
    // 0.5 puts it at y = 5.
    pin.Body = upper;
    pin.Anchor = {0, 0.5f, 0};
    CharacterJointDesc link;
    link.Body = lower;
    link.ConnectedBody = upper;
    // The top of the lower box, 3.5 + 0.5, meets the bottom of the upper one, 4.5 - 0.5, so the
    // joint starts without any gap to close.
    link.Anchor = {0, 0.5f, 0};
    const JointId a = world.CreateCharacterJoint(pin);
    const JointId b = world.CreateCharacterJoint(link);
    ASSERT_TRUE(world.IsValid(a));
    ASSERT_TRUE(world.IsValid(b));
    // The sideways kick makes the chain swing, so the joints are tested under a changing load and
    // not just hanging still.
    world.AddForce(lower, {3, 0, 0}, ForceMode::Impulse);
    Run(180);
    // Anchors are in body space, so the body's rotation is applied before its position is added.
    const glm::vec3 top = world.BodyPosition(upper) + world.BodyRotation(upper) * glm::vec3(0, 0.5f, 0);
    EXPECT_LT(glm::length(top - glm::vec3(0, 5, 0)), 0.03f);
    const glm::vec3 upperBottom = world.BodyPosition(upper) + world.BodyRotation(upper) * glm::vec3(0, -0.5f, 0);
    const glm::vec3 lowerTop = world.BodyPosition(lower) + world.BodyRotation(lower) * glm::vec3(0, 0.5f, 0);
    EXPECT_LT(glm::length(upperBottom - lowerTop), 0.03f);
    // Without the joints the chain falls.
    world.DestroyBody(upper);
    EXPECT_FALSE(world.IsValid(a));
    EXPECT_FALSE(world.IsValid(b));
    Run(30);
    EXPECT_LT(world.BodyPosition(lower).y, 3.0f);
}

TEST_F(PhysicsFixture, ABodysOwnSolverIterationsGoToItsJointsTheSmallerWhenBothHaveOne) {
    const BodyId upper = Body(BoxShape({0.1f, 0.5f, 0.1f}), {0, 4.5f, 0});
    // The Body helper has no argument for the iteration count, so this one is made by hand. It has
    // no collider, which the joint does not need.
    BodyDesc own;
    own.Position = {0, 3.5f, 0};
    own.SolverIterations = 4;
    const BodyId lower = world.CreateBody(own);
    CharacterJointDesc pin;
    pin.Body = upper;
    pin.Anchor = {0, 0.5f, 0};
    CharacterJointDesc link;
    link.Body = lower;
    link.ConnectedBody = upper;
    link.Anchor = {0, 0.5f, 0};
    const JointId a = world.CreateCharacterJoint(pin);
    const JointId b = world.CreateCharacterJoint(link);
    // 0 means that neither body asks for a count of its own. It does not take part in the minimum,
    // so the second joint gets 4 and not 0.
    EXPECT_EQ(world.JointSolverIterations(a), 0);
    EXPECT_EQ(world.JointSolverIterations(b), 4);
    // Joints that already exist follow the change: the second goes from 4 to min(1, 4) = 1, and
    // returns to 4 once the upper body is set back to 0.
    world.SetBodySolverIterations(upper, 1);
    EXPECT_EQ(world.JointSolverIterations(a), 1);
    EXPECT_EQ(world.JointSolverIterations(b), 1);
    world.SetBodySolverIterations(upper, 0);
    EXPECT_EQ(world.JointSolverIterations(a), 0);
    EXPECT_EQ(world.JointSolverIterations(b), 4);
    // A chain on one iteration still hangs together.
    world.SetBodySolverIterations(upper, 1);
    world.SetBodySolverIterations(lower, 1);
    Run(120);
    const glm::vec3 top = world.BodyPosition(upper) + world.BodyRotation(upper) * glm::vec3(0, 0.5f, 0);
    // One iteration solves the joints less exactly, so the limit is wider than the 0.03 used for
    // the chain with default iterations.
    EXPECT_LT(glm::length(top - glm::vec3(0, 5, 0)), 0.1f);
}

TEST_F(PhysicsFixture, BouncinessCombinesPerMaterial) {
    const ColliderId ground = Ground();
    PhysicsMaterialData bouncy;
    bouncy.Bounciness = 1.0f;
    // The larger bounciness of the pair counts, so the ball bounces fully whatever the ground's
    // material says.
    bouncy.BounceCombine = CombineMode::Maximum;
    ColliderId ballCollider;
    const BodyId ball = Body(SphereShape(0.5f), {0, 5, 0}, 1.0f, 0, &ballCollider);
    ColliderId deadCollider;
    const BodyId dead = Body(SphereShape(0.5f), {3, 5, 0}, 1.0f, 0, &deadCollider);
    world.SetMaterial(ballCollider, bouncy);
    (void)ground;
    float highest = 0.0f, deadHighest = 0.0f;
    bool landed = false;
    for (int i = 0; i < 240; ++i) {
        world.Step(kStep);
        // Peaks are recorded only after the first landing, or the starting height of 5 would count
        // as a bounce. Both balls fall from the same height at the same time, so one flag serves
        // for both.
        if (world.BodyPosition(ball).y < 0.7f) landed = true;
        if (landed) {
            highest = std::max(highest, world.BodyPosition(ball).y);
            deadHighest = std::max(deadHighest, world.BodyPosition(dead).y);
        }
    }
    EXPECT_GT(highest, 3.0f);
    EXPECT_LT(deadHighest, 1.0f);
}

TEST_F(PhysicsFixture, SameCallsGiveTheSameRun) {
    // Each run builds its own world, so nothing carries over from the first to the second.
    auto run = [](std::vector<glm::vec3>& out) {
        PhysicsWorld w;
        ColliderDesc ground;
        ground.Shape = BoxShape({20, 0.5f, 20});
        ground.Position = {0, -0.5f, 0};
        (void)w.CreateCollider(ground);
        std::vector<BodyId> bodies;
        for (int i = 0; i < 20; ++i) {
            BodyDesc b;
            // The small offsets keep the pile from being a straight column, so it has many uneven
            // contacts. Body 4, for example, starts at (0.3, 5.4, 0).
            b.Position = {0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)};
            const BodyId id = w.CreateBody(b);
            ColliderDesc c;
            c.Shape = i % 2 ? SphereShape(0.5f) : BoxShape({0.5f, 0.5f, 0.5f});
            c.Body = id;
            (void)w.CreateCollider(c);
            bodies.push_back(id);
        }
        for (int i = 0; i < 200; ++i) w.Step(kStep);
        for (BodyId id : bodies) out.push_back(w.BodyPosition(id));
    };
    std::vector<glm::vec3> first, second;
    run(first);
    run(second);
    ASSERT_EQ(first.size(), second.size());
    // Compared exactly, not within a tolerance: a change in the order in which contacts are solved
    // tends to show first in the last bits.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

TEST_F(PhysicsFixture, CompoundBodyHasItsMassCentreBetweenItsColliders) {
    BodyDesc b;
    b.Position = {0, 5, 0};
    const BodyId body = world.CreateBody(b);
    ColliderDesc left;
    left.Shape = BoxShape({0.5f, 0.5f, 0.5f});
    left.Body = body;
    left.Position = {-1, 0, 0};
    // The copy keeps the shape and the body, so the two colliders weigh the same and differ only
    // in place.
    ColliderDesc right = left;
    right.Position = {3, 0, 0};
    (void)world.CreateCollider(left);
    const ColliderId r = world.CreateCollider(right);
    // Equal boxes at x = -1 and x = 3 balance at x = 1. The body's position stays at its own
    // origin, which is a separate point from the mass centre.
    EXPECT_NEAR(world.WorldCenterOfMass(body).x, 1.0f, 1e-5f);
    EXPECT_EQ(world.BodyPosition(body), glm::vec3(0, 5, 0));
    const Bounds bounds = world.ColliderBounds(r);
    EXPECT_NEAR(bounds.Center().x, 3.0f, 1e-4f);
    world.DestroyCollider(r);
    // Removing a collider recomputes the mass centre from the one that is left, and again the
    // origin must not move with it.
    EXPECT_NEAR(world.WorldCenterOfMass(body).x, -1.0f, 1e-5f);
    EXPECT_EQ(world.BodyPosition(body), glm::vec3(0, 5, 0));
}

// ---- layers ---------------------------------------------------------------------------------

TEST_F(PhysicsFixture, LayerMatrixDecidesWhatCollidesAndChangesAtOnce) {
    Ground(23);
    const BodyId runner = Body(BoxShape({0.5f, 0.5f, 0.5f}), {0, 0.5f, 0}, 1.0f, 11);
    const BodyId other = Body(BoxShape({0.5f, 0.5f, 0.5f}), {3, 0.5f, 0}, 1.0f, 8);
    Run(30);
    EXPECT_NEAR(world.BodyPosition(runner).y, 0.5f, 0.05f);
    // The runner is already resting on the ground, so the change has to end an existing contact
    // and not just prevent new ones.
    world.IgnoreLayerCollision(11, 23, true);
    EXPECT_TRUE(world.GetIgnoreLayerCollision(23, 11));
    Run(60);
    // One second of free fall is about 4.9, from 0.5 down to about -4.4. The other box is on layer
    // 8 and keeps its support.
    EXPECT_LT(world.BodyPosition(runner).y, -3.0f);
    EXPECT_NEAR(world.BodyPosition(other).y, 0.5f, 0.05f);
}

// ---- contacts -------------------------------------------------------------------------------

TEST_F(PhysicsFixture, CollisionEnterStayExitWithNormalsAndImpulse) {
    const ColliderId ground = Ground();
    ColliderId box;
    const BodyId body = Body(BoxShape({0.5f, 0.5f, 0.5f}), {0, 0.6f, 0}, 2.0f, 0, &box);
    world.SetVelocity(body, {0, -3, 0});
    const ContactEvent* enter = nullptr;
    // The box starts 0.1 above the ground, so the contact comes within a few steps. The loop stops
    // at the step that reports Enter, because the next drain would replace it.
    for (int i = 0; i < 20 && enter == nullptr; ++i) {
        world.Step(kStep);
        Take();
        enter = Find(ContactPhase::Enter, ground, box, false);
    }
    ASSERT_NE(enter, nullptr);
    // The ground was made first, so it is A; normals point from B (the box) toward A: down.
    EXPECT_EQ(enter->A, ground);
    EXPECT_EQ(enter->BodyB, body);
    ASSERT_GT(enter->PointCount, 0u);
    EXPECT_NEAR(points[enter->FirstPoint].Normal.y, -1.0f, 1e-3f);
    EXPECT_LT(enter->ImpulseOnA.y, -1.0f) << "the box pushed the ground down";
    // This is the speed of B against A from before the impact: the 3 m/s set above plus a few
    // steps of gravity, not the speed near zero after it.
    EXPECT_GT(enter->RelativeVelocity.y, -3.5f);
    EXPECT_LT(enter->RelativeVelocity.y, -2.5f);
    world.Step(kStep);
    Take();
    EXPECT_NE(Find(ContactPhase::Stay, ground, box, false), nullptr);
    // The contact is ended by moving the box away, and the next step finds the pair apart and
    // reports Exit.
    world.SetBodyPose(body, {0, 10, 0}, glm::quat(1, 0, 0, 0));
    world.Step(kStep);
    Take();
    EXPECT_NE(Find(ContactPhase::Exit, ground, box, false), nullptr);
}

// The ways a body can stop touching a trigger. A teleport is noticed by the next step, while the
// other four report Exit from within the call itself.
enum class LeaveBy { Teleport, Kinematic, DisableCollider, DestroyCollider, DestroyBody };

class TriggerExit : public PhysicsFixture, public ::testing::WithParamInterface<LeaveBy> {};

TEST_P(TriggerExit, ComesWhenTheBodyLeavesTheTrigger) {
    const ColliderId sensor = Static(BoxShape({2, 2, 2}), {0, 0, 0}, 0, true);
    ColliderId box;
    const BodyId body = Body(BoxShape({0.5f, 0.5f, 0.5f}), {0, 0, 0}, 1.0f, 0, &box);
    world.SetUseGravity(body, false);
    // The body is created inside the trigger, and an overlap that exists from the start still
    // counts as Enter.
    world.Step(kStep);
    Take();
    ASSERT_NE(Find(ContactPhase::Enter, sensor, box, true), nullptr);
    world.Step(kStep);
    Take();
    ASSERT_NE(Find(ContactPhase::Stay, sensor, box, true), nullptr);
    switch (GetParam()) {
    case LeaveBy::Teleport: world.SetBodyPose(body, {0, 50, 0}, glm::quat(1, 0, 0, 0)); break;
    case LeaveBy::Kinematic: world.SetKinematic(body, true); break;
    case LeaveBy::DisableCollider: world.SetColliderEnabled(box, false); break;
    case LeaveBy::DestroyCollider: world.DestroyCollider(box); break;
    case LeaveBy::DestroyBody: world.DestroyBody(body); break;
    }
    const bool atOnce = GetParam() != LeaveBy::Teleport;
    if (atOnce) {
        // Drained with no step in between, which shows that the call queued the event itself.
        Take();
        const ContactEvent* exit = Find(ContactPhase::Exit, sensor, box, true);
        ASSERT_NE(exit, nullptr);
        // The event must still name the body after DestroyBody, when the id is no longer alive, so
        // that receivers can tell who left.
        EXPECT_EQ(exit->BodyB, body);
    }
    world.Step(kStep);
    Take();
    if (!atOnce) {
        EXPECT_NE(Find(ContactPhase::Exit, sensor, box, true), nullptr);
        // Nothing else touches anything here, so a second event would mean a repeated Exit.
        EXPECT_EQ(events.size(), 1u);
    } else if (GetParam() == LeaveBy::Kinematic) {
        // Still inside: a kinematic body meets triggers too, so it enters again.
        EXPECT_NE(Find(ContactPhase::Enter, sensor, box, true), nullptr);
    } else {
        // The Exit was already delivered above, and the step must not send it again.
        EXPECT_TRUE(events.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorldTests, TriggerExit,
                         ::testing::Values(LeaveBy::Teleport, LeaveBy::Kinematic, LeaveBy::DisableCollider,
                                           LeaveBy::DestroyCollider, LeaveBy::DestroyBody));

TEST_F(PhysicsFixture, TriggerFlagSwitchedAtRunTimeTurnsTouchIntoCollision) {
    const ColliderId floor = Static(BoxShape({5, 0.5f, 5}), {0, -0.5f, 0}, 0, true);
    ColliderId box;
    // The box bottom is at y = -0.05, slightly inside the floor, so the pair already overlaps.
    // Gravity is off at first so that it stays there while the floor is a trigger.
    const BodyId body = Body(BoxShape({0.5f, 0.5f, 0.5f}), {0, 0.45f, 0}, 1.0f, 0, &box);
    world.SetUseGravity(body, false);
    world.Step(kStep);
    Take();
    ASSERT_NE(Find(ContactPhase::Enter, floor, box, true), nullptr);
    world.SetTrigger(floor, false);
    world.SetUseGravity(body, true);
    world.Step(kStep);
    Take();
    // One step reports both changes: the trigger pair ends and the same two colliders begin a
    // solid contact. A listener keeping count of touches needs both.
    EXPECT_NE(Find(ContactPhase::Exit, floor, box, true), nullptr);
    EXPECT_NE(Find(ContactPhase::Enter, floor, box, false), nullptr);
    Run(30);
    EXPECT_NEAR(world.BodyPosition(body).y, 0.5f, 0.05f) << "the floor holds it now";
}

TEST_F(PhysicsFixture, TriggerOnABodyFollowsItAndReportsThePairOnce) {
    // The wall's near face is at x = 4.5. With the body at x = 3 the sensor reaches to 5 and
    // overlaps it, while the solid sphere ends at 3.5 and does not.
    const ColliderId wall = Static(BoxShape({0.5f, 2, 2}), {5, 0, 0});
    BodyDesc b;
    b.UseGravity = false;
    const BodyId body = world.CreateBody(b);
    ColliderDesc solid;
    solid.Shape = SphereShape(0.5f);
    solid.Body = body;
    ColliderDesc sensor;
    sensor.Shape = SphereShape(2.0f);
    sensor.Body = body;
    sensor.IsTrigger = true;
    const ColliderId own = world.CreateCollider(solid);
    const ColliderId aura = world.CreateCollider(sensor);
    world.Step(kStep);
    Take();
    EXPECT_TRUE(events.empty()) << "parts of one body never touch each other";
    world.SetBodyPose(body, {3, 0, 0}, glm::quat(1, 0, 0, 0));
    world.Step(kStep);
    Take();
    EXPECT_NE(Find(ContactPhase::Enter, wall, aura, true), nullptr);
    EXPECT_EQ(Find(ContactPhase::Enter, wall, own, false), nullptr);
    EXPECT_EQ(world.ColliderBody(aura), body);
}

// ---- queries --------------------------------------------------------------------------------

struct QueryFixture : PhysicsFixture {
    ColliderId nearBox, farBox, sensor, otherLayer;
    void SetUp() override {
        // The boxes stand in a line along z, each 1 deep, so a ray from the origin meets their
        // faces at 2.5 (sensor), 4.5 (nearBox), 6.5 (otherLayer) and 9.5 (farBox). They are not
        // created in that order, so sorting by distance has something to do.
        nearBox = Static(BoxShape({0.5f, 0.5f, 0.5f}), {0, 0, 5}, 8);
        farBox = Static(BoxShape({0.5f, 0.5f, 0.5f}), {0, 0, 10}, 8);
        sensor = Static(BoxShape({0.5f, 0.5f, 0.5f}), {0, 0, 3}, 8, true);
        otherLayer = Static(BoxShape({0.5f, 0.5f, 0.5f}), {0, 0, 7}, 10);
    }
};

TEST_F(QueryFixture, RaycastFindsTheNearestThatPassesTheFilter) {
    CastHit hit;
    // The direction has length 2 on purpose. Distances are still in world units, 4.5 and not 2.25.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 2}, 20, {1u << 8, QueryTriggers::Ignore}, hit));
    EXPECT_EQ(hit.Collider, nearBox);
    EXPECT_NEAR(hit.Distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.Point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.Normal.z, -1.0f, 1e-3f);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 20, {1u << 8, QueryTriggers::Collide}, hit));
    EXPECT_EQ(hit.Collider, sensor);
    // The face is at 4.5, just past the end of the ray.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 4.4f, {1u << 8, QueryTriggers::Ignore}, hit));
    // A direction of zero length cannot be normalised and counts as a miss.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, 20, {}, hit));

    std::vector<CastHit> all;
    EXPECT_EQ(world.RaycastAll({0, 0, 0}, {0, 0, 1}, 20, {(1u << 8) | (1u << 10), QueryTriggers::Ignore}, all), 3);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].Collider, nearBox);
    EXPECT_EQ(all[1].Collider, otherLayer);
    EXPECT_EQ(all[2].Collider, farBox);
}

TEST_F(QueryFixture, RaysAmongGatheredCandidatesHitExactlyWhatWorldRaysHit) {
    // A falling body (its broadphase box is fattened), a sphere, and shapes beside the lanes.
    ColliderId falling;
    (void)Body(BoxShape({0.4f, 0.4f, 0.4f}), {1.0f, 0.3f, 6.0f}, 1.0f, 8, &falling);
    (void)Static(SphereShape(0.6f), {-1.2f, 0.0f, 8.0f}, 8);
    (void)Static(BoxShape({0.5f, 0.5f, 0.5f}), {4.0f, 0.0f, 6.0f}, 8); // outside the box: never a candidate
    // Steps the world so that the falling box has moved from where it was created before the
    // candidates are gathered.
    Run(5);
    const struct {
        QueryFilter Filter;
    } cases[] = {{{1u << 8, QueryTriggers::Ignore}}, {{1u << 8, QueryTriggers::Collide}}, {{1u << 10, QueryTriggers::Ignore}}};
    for (const auto& c : cases) {
        RayCandidates candidates;
        // Gathered once per filter and then shared by all lanes. The filter is applied here, which
        // is why the candidate casts below take none.
        world.GatherRayCandidates({-2.0f, -0.5f, -1.0f}, {2.0f, 0.5f, 15.0f}, c.Filter, candidates);
        std::vector<CastHit> expected;
        std::vector<CastHit> found;
        // Lanes inside the box, and one reaching past its far end (cast in the whole world).
        for (float x = -1.8f; x <= 1.8f; x += 0.3f) {
            // From z = -0.5 a length of 12 ends at 11.5, inside the gathered box, while 30 ends at
            // 29.5, far past its end at 15.
            for (const float length : {12.0f, 30.0f}) {
                world.RaycastAll({x, 0.1f, -0.5f}, {0, 0, 1}, length, c.Filter, expected);
                world.RaycastAll(candidates, {x, 0.1f, -0.5f}, {0, 0, 1}, length, found);
                ASSERT_EQ(found.size(), expected.size()) << "lane " << x << " length " << length;
                for (size_t i = 0; i < found.size(); ++i) {
                    EXPECT_EQ(found[i].Collider, expected[i].Collider);
                    EXPECT_EQ(found[i].Distance, expected[i].Distance); // bit for bit
                    EXPECT_EQ(found[i].Normal, expected[i].Normal);
                }
            }
        }
    }
    RayCandidates narrow;
    // The falling box covers x from 0.6 to 1.4 and reaches into this range. The row on the z axis
    // ends at x = 0.5, the sphere at -0.6, and the box on the right starts at 3.5.
    world.GatherRayCandidates({0.7f, -0.5f, 0.0f}, {1.5f, 0.5f, 15.0f}, {1u << 8, QueryTriggers::Ignore}, narrow);
    EXPECT_EQ(narrow.Count(), 1u); // the falling box alone
}

TEST_F(QueryFixture, SphereCastAllIncludesWhatItOverlapsAtTheStart) {
    std::vector<CastHit> hits;
    // Starts inside the sensor's reach (r = 1 around z = 3.2).
    world.SphereCastAll({0, 0, 3.2f}, 1.0f, {0, 0, 1}, 10, {1u << 8, QueryTriggers::Collide}, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].Collider, sensor);
    // The sphere spans z from 2.2 to 4.2 and the sensor 2.5 to 3.5, so they overlap before any
    // movement. Such a hit has distance 0 and, with no surface crossed, a normal pointing against
    // the sweep.
    EXPECT_EQ(hits[0].Distance, 0.0f);
    EXPECT_NEAR(hits[0].Normal.z, -1.0f, 1e-5f);
    EXPECT_EQ(hits[1].Collider, nearBox);
    // The sphere's front starts at 4.2 and nearBox at 4.5, so it travels 0.3.
    EXPECT_NEAR(hits[1].Distance, 5.0f - 0.5f - 1.0f - 3.2f, 0.05f);
    EXPECT_EQ(hits[2].Collider, farBox);
    CastHit first;
    ASSERT_TRUE(world.SphereCast({0, 0, 3.2f}, 1.0f, {0, 0, 1}, 10, {1u << 8, QueryTriggers::Ignore}, first));
    EXPECT_EQ(first.Collider, nearBox);
    // The initial overlap also with a zero-length sweep.
    EXPECT_EQ(world.SphereCastAll({0, 0, 4.9f}, 0.2f, {0, 0, 1}, 0, {1u << 8, QueryTriggers::Ignore}, hits), 1);
}

TEST_F(QueryFixture, OverlapsHonourMaskTriggersAndTheBoxRotation) {
    std::vector<OverlapHit> hits;
    // The sphere reaches from z = 4.4 to 7.6 and meets two boxes. Both centres are exactly 1 away,
    // so their order here is settled by which was created first.
    EXPECT_EQ(world.OverlapSphere({0, 0, 6}, 1.6f, {0xFFFFFFFFu, QueryTriggers::Ignore}, hits), 2);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Collider, nearBox) << "nearest centre first";
    EXPECT_EQ(hits[1].Collider, otherLayer);
    EXPECT_EQ(world.OverlapSphere({0, 0, 6}, 1.6f, {1u << 10, QueryTriggers::Ignore}, hits), 1);
    EXPECT_EQ(world.OverlapSphere({0, 0, 3}, 0.2f, {0xFFFFFFFFu, QueryTriggers::Ignore}, hits), 0);
    EXPECT_EQ(world.OverlapSphere({0, 0, 3}, 0.2f, {0xFFFFFFFFu, QueryTriggers::Collide}, hits), 1);

    // A long thin box along x misses everything on the z line; turned 90 degrees about y it
    // lies along z and meets all four, but the buffer takes the nearest two.
    std::array<OverlapHit, 2> buffer;
    const glm::vec3 half(20, 1, 1);
    EXPECT_EQ(world.OverlapBox({0, 0, 15}, half, glm::quat(1, 0, 0, 0), {}, buffer), 0);
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // From z = 6.5 the centres are 0.5 (otherLayer), 1.5 (nearBox) and 3.5 (the other two) away.
    // The result is the number written to the buffer, not the number of colliders met.
    EXPECT_EQ(world.OverlapBox({0, 0, 6.5f}, half, turned, {}, buffer), 2);
    EXPECT_EQ(buffer[0].Collider, otherLayer);
    EXPECT_EQ(buffer[1].Collider, nearBox);
}

TEST_F(PhysicsFixture, TiesAreBrokenByCreationOrder) {
    // Four boxes around the centre at the same distance, made in a shuffled order of places.
    const std::array<glm::vec3, 4> places = {glm::vec3(0, 0, 3), glm::vec3(-3, 0, 0), glm::vec3(3, 0, 0), glm::vec3(0, 0, -3)};
    std::vector<ColliderId> made;
    // The ids are kept in creation order, which is the order the hits must come back in.
    for (const glm::vec3& p : places) made.push_back(Static(BoxShape({0.5f, 0.5f, 0.5f}), p));
    std::vector<OverlapHit> hits;
    ASSERT_EQ(world.OverlapSphere({0, 0, 0}, 3.0f, {}, hits), 4);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(hits[i].Collider, made[i]) << i;
    // Two colliders in one place: the same distance along a ray.
    const ColliderId first = Static(BoxShape({0.5f, 0.5f, 0.5f}), {0, 5, 0});
    const ColliderId second = Static(BoxShape({0.5f, 0.5f, 0.5f}), {0, 5, 0});
    std::vector<CastHit> along;
    // The top faces are at y = 5.5, so both hits are at distance 4.5. The ray ends at y = 5.1.
    ASSERT_EQ(world.RaycastAll({0, 10, 0}, {0, -1, 0}, 4.9f, {}, along), 2);
    EXPECT_EQ(along[0].Collider, first);
    EXPECT_EQ(along[1].Collider, second);
    EXPECT_EQ(along[0].Distance, along[1].Distance);
}

TEST_F(PhysicsFixture, DisabledCollidersAreOutOfQueries) {
    const ColliderId box = Static(BoxShape({0.5f, 0.5f, 0.5f}), {0, 0, 5});
    CastHit hit;
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 10, {}, hit));
    world.SetColliderEnabled(box, false);
    // There is no step between the change and the query, so disabling, enabling and moving a
    // collider must reach queries straight away.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 10, {}, hit));
    world.SetColliderEnabled(box, true);
    world.SetColliderPose(box, {0, 0, 8}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 10, {}, hit));
    EXPECT_NEAR(hit.Distance, 7.5f, 1e-3f);
}

TEST_F(PhysicsFixture, MeshColliderIsHitAndHeldAgainst) {
    ShapeDesc mesh;
    mesh.Type = ShapeType::Mesh;
    mesh.Vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Two triangles form a square of 10 by 10 at y = 0. Both are wound so that their normals point
    // up, toward the ray and the ball that come from above.
    mesh.Indices = {0, 2, 1, 0, 3, 2};
    const ColliderId ground = Static(mesh, {0, 0, 0});
    CastHit hit;
    ASSERT_TRUE(world.Raycast({1, 5, 1}, {0, -1, 0}, 10, {}, hit));
    EXPECT_EQ(hit.Collider, ground);
    EXPECT_NEAR(hit.Distance, 5.0f, 1e-3f);
    const BodyId ball = Body(SphereShape(0.5f), {0, 2, 0});
    Run(90);
    EXPECT_NEAR(world.BodyPosition(ball).y, 0.5f, 0.05f);
    // Bad meshes are inert, not a crash.
    ShapeDesc broken;
    broken.Type = ShapeType::Mesh;
    broken.Vertices = {{0, 0, 0}};
    // Indices 7 and 9 point past the single vertex. The collider still gets a valid id, so callers
    // can keep and destroy it like any other.
    broken.Indices = {0, 7, 9};
    const ColliderId inert = Static(broken, {0, 0, 0});
    EXPECT_TRUE(world.IsValid(inert));
}

// Reserving body records ahead of need must not change which ids bodies get: replays and handles
// depend on them.
TEST(PhysicsWorldReserve, ReservedBodyRecordsGiveTheSameIdsAsGrowingOnDemand) {
    auto run = [](bool reserve) {
        PhysicsWorld world;
        std::vector<BodyId> ids;
        BodyDesc desc;
        ids.push_back(world.CreateBody(desc));
        ids.push_back(world.CreateBody(desc));
        // Leaves a free slot before the reserve call. If reserving put its new records ahead of
        // that slot, the next body would get a different id than it does without reserving.
        world.DestroyBody(ids[0]);
        if (reserve) world.ReserveBodies(8);
        for (int i = 0; i < 5; ++i) ids.push_back(world.CreateBody(desc));
        // Frees a slot again after the reserve, so reuse is checked on both sides of it.
        world.DestroyBody(ids[3]);
        ids.push_back(world.CreateBody(desc));
        // This ends with 12 live bodies, more than the 8 reserved, so the ids must also agree once
        // the world grows past the reserve.
        for (int i = 0; i < 6; ++i) ids.push_back(world.CreateBody(desc));
        return ids;
    };
    const std::vector<BodyId> grown = run(false);
    const std::vector<BodyId> reserved = run(true);
    ASSERT_EQ(grown.size(), reserved.size());
    for (size_t i = 0; i < grown.size(); ++i) {
        EXPECT_EQ(grown[i].Slot, reserved[i].Slot) << "body " << i;
        // A reused slot is told apart from its earlier use by the generation, so equal slots alone
        // would not make the ids equal.
        EXPECT_EQ(grown[i].Generation, reserved[i].Generation) << "body " << i;
    }
}

} // namespace
} // namespace engine
