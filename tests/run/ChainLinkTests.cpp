// A chain link's joints solve with one iteration; a body left at the default keeps the world's.
#include "run/ChainLink.h"

#include "RoomObjectFixture.h"

#include "engine/components/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"

namespace roomtest {
namespace {

// Three neighbouring bodies, of which only one carries the chain link component, are stepped once
// and then compared, both on the rigid body and in the physics backend.
class ChainLinkTests : public RoomObjectFixture {};

TEST_F(ChainLinkTests, ALinksJointsSolveWithOneIteration) {
    engine::Rigidbody& anchor = Ball("Anchor", 10, {0.0f, 6.0f, 0.0f});
    anchor.SetIsKinematic(true);
    engine::Rigidbody& link = Ball("Link", 10, {0.0f, 5.5f, 0.0f});
    engine::Rigidbody& plain = Ball("Plain", 10, {0.0f, 5.0f, 0.0f});
    link.GetGameObject().AddComponent<ChainLink>();
    Frames(1);
    EXPECT_EQ(link.SolverIterations(), ChainLink::kIterations);
    EXPECT_EQ(link.SolverVelocityIterations(), ChainLink::kIterations);
    engine::PhysicsWorld& backend = Physics().Backend();
    // Asking the backend by body id shows that the setting got past the component. Zero means the
    // body has no count of its own and uses the world's.
    EXPECT_EQ(backend.BodySolverIterations(link.PhysicsId()), ChainLink::kIterations);
    EXPECT_EQ(backend.BodySolverIterations(plain.PhysicsId()), 0);
    EXPECT_EQ(backend.BodySolverIterations(anchor.PhysicsId()), 0);
}

} // namespace
} // namespace roomtest
