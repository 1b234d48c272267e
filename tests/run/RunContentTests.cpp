// The run's content loads cleanly: the runner template and the test street, with every component
// type known and every field and asset accepted, and the pieces the run tests rely on in place.
#include "RoomObjectFixture.h"

#include "engine/components/CharacterJoint.h"
#include "engine/components/Light.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/ParticleSystem.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLoader.h"
#include "run/Bumper.h"
#include "run/HandRail.h"
#include "run/Hole.h"
#include "run/HoleSensorBase.h"
#include "run/Ramp.h"
#include "run/RigidbodyVelocityAudio.h"
#include "run/PlayerPowerupController.h"
#include "run/RocketController.h"
#include "run/ShieldController.h"
#include "run/RoomCullingStandIn.h"
#include "run/PlayerFxEngine.h"
#include "engine/components/Collider.h"
#include "run/RagdollController.h"
#include "run/IHeroHatPart.h"
#include "run/Slippery.h"
#include "run/SoundOnHit.h"
#include "run/Trampoline.h"

#include <sstream>

namespace roomtest {
namespace {

// Loads the run's content through the engine's own loaders and judges it twice: the log must hold
// no warning or error, and the loaded objects must have the references, layers and geometry the
// run needs. The log capture is opened before each load and read a few frames later, so complaints
// from the components' first frames count as well as those from loading.
constexpr int kGroundLayer = 23;

class RunContentTests : public RoomObjectFixture {
protected:
    // Every warning and error logged, one per line, for the failure message.
    static std::string Problems(const engine::LogCapture& log) {
        std::ostringstream out;
        for (const engine::CapturedLine& line : log.Lines()) {
            // Lower levels are dropped, so an empty string means nothing was complained about, and
            // a failed comparison prints the offending lines themselves.
            if (line.Level == engine::LogLevel::Error || line.Level == engine::LogLevel::Warning) out << line.Text << "\n";
        }
        return out.str();
    }
};

TEST_F(RunContentTests, TheRunnerTemplateLoadsCleanlyWithItsBodySlotsAndRagdoll) {
    engine::LogCapture log;
    engine::GameObject* runner = mEngine->Templates().Instantiate("Objects/Runner");
    ASSERT_NE(runner, nullptr);
    Frames(2);
    EXPECT_EQ(Problems(log), "");

    EXPECT_EQ(runner->Layer(), RocketController::kLayerRunner);
    auto* controller = runner->GetComponent<RocketController>();
    ASSERT_NE(controller, nullptr);
    auto* body = runner->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Rotation and height frozen, so it does not fall before the run.
    EXPECT_EQ(body->Constraints(), engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionY);
    EXPECT_TRUE(controller->shieldController.Exists());
    EXPECT_TRUE(controller->powerupController.Exists());

    auto* fx = runner->GetComponent<PlayerFxEngine>();
    ASSERT_NE(fx, nullptr);
    for (const auto* slot : {&fx->jumpParticles, &fx->jumpForceDownParticles, &fx->slideParticles, &fx->hitParticles,
                             &fx->dieParticles}) {
        EXPECT_TRUE(slot->Exists());
    }
    EXPECT_TRUE(fx->sfxJump.Exists());
    EXPECT_TRUE(fx->sfxJumpLand.Exists());
    EXPECT_TRUE(fx->sfxSlide.Exists());
    EXPECT_NE(runner->GetComponentInChildren<IHeroHatPart>(true), nullptr);
    auto* look = runner->GetComponent<RagdollController>();
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->Pelvis(), nullptr);
    // The main collider has to be the one on the runner's root, since the ragdoll parts carry
    // colliders of their own.
    EXPECT_EQ(look->MainCollider(), runner->GetComponent<engine::Collider>());

    // A few bodies joined by joints, resting (kinematic, colliders off) until a death.
    std::vector<engine::Rigidbody*> parts;
    look->GetBodies(parts);
    EXPECT_GE(parts.size(), 3u);
    // Forces do not move a kinematic part, and with its collider disabled it cannot push against
    // the street or the runner's own collider.
    for (engine::Rigidbody* part : parts) {
        EXPECT_TRUE(part->IsKinematic());
        EXPECT_FALSE(part->GetGameObject().GetComponent<engine::Collider>()->Enabled());
    }
    std::vector<engine::CharacterJoint*> joints;
    runner->GetComponentsInChildren(joints, true);
    // Linking three bodies into one figure takes at least two joints. Like the body count this is
    // a lower bound, so the figure can gain parts without a change here.
    EXPECT_GE(joints.size(), 2u);
    for (engine::CharacterJoint* joint : joints) EXPECT_TRUE(joint->ConnectedBody.Exists());

    // The figure is drawn from primitives with materials.
    std::vector<engine::MeshRenderer*> renderers;
    runner->GetComponentsInChildren(renderers, true);
    EXPECT_GE(renderers.size(), 8u);
}

TEST_F(RunContentTests, TheTestStreetLoadsCleanlyWithEveryPieceOfTheRun) {
    engine::LogCapture log;
    (void)mEngine->Scenes().LoadSceneAsync("TestStreet", engine::LoadSceneMode::Additive);
    // The load was only requested above and its result dropped, so the runner's instance appearing
    // is the sign that the street is in; after five frames without it the test stops.
    ASSERT_TRUE(StepUntil([] { return RocketController::instance != nullptr; }, 5));
    Frames(2);
    EXPECT_EQ(Problems(log), "");

    engine::World& world = World();
    EXPECT_NE(world.FindObjectOfType<RoomCullingStandIn>(), nullptr);
    EXPECT_NE(world.FindWithTag("MainCamera"), nullptr);
    EXPECT_NE(world.FindObjectOfType<engine::Light>(), nullptr);
    for (const char* name : {"Slippery", "Trampoline", "Hole", "Bumper", "Ramp", "HandRail", "SoundOnHit",
                             "RigidbodyVelocityAudio", "HoleSensorBase", "CollisionBridge"}) {
        SCOPED_TRACE(name);
        const engine::TypeInfo* type = mEngine->Types().Find(name);
        // Has to end the test on an unregistered name, since the search below dereferences the
        // type.
        ASSERT_NE(type, nullptr);
        bool found = false;
        std::vector<engine::Component*> all;
        world.FindObjectsOfType(all, true);
        // IsA also accepts derived types, so a base such as HoleSensorBase is met by a component
        // built on it. Components without type information are passed over.
        for (engine::Component* component : all) found = found || (component->Type() != nullptr && component->Type()->IsA(*type));
        EXPECT_TRUE(found);
    }

    // The ground: road top at y = 0 along the street, with a gap at the hole; the obstacle deadly.
    auto* physics = &Physics();
    engine::RaycastHit hit;
    // The layer argument is a bit mask, here bit 23 alone. From y = 5 the ray reaches down to y =
    // -5, so it meets the road after 5 units with 5 to spare.
    ASSERT_TRUE(physics->Raycast({0.0f, 5.0f, 5.0f}, {0.0f, -1.0f, 0.0f}, hit, 10.0f, 1u << kGroundLayer,
                                 engine::QueryTriggers::Ignore));
    EXPECT_NEAR(hit.Point.y, 0.0f, 1e-4f);
    EXPECT_TRUE(hit.HitCollider->GetGameObject().GetTransform().Parent()->GetGameObject().CompareTag("RoadRoot"));
    const float holeZ = world.FindObjectOfType<Hole>()->GetTransform().Position().z;
    // The same ray must find nothing over the hole. Triggers have to be ignored, because the
    // room's floor box is itself a trigger on this layer with its top at y = 0 and could otherwise
    // be reported as ground. Taking z from the Hole keeps the check valid when the hole is moved.
    EXPECT_FALSE(physics->Raycast({0.0f, 5.0f, holeZ}, {0.0f, -1.0f, 0.0f}, hit, 10.0f, 1u << kGroundLayer,
                                  engine::QueryTriggers::Ignore));
    // The room's floor box is a trigger on the ground layer with its top at y = 0.
    engine::GameObject* room = world.Find("Room");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->Layer(), kGroundLayer);
    EXPECT_TRUE(room->GetComponent<engine::Collider>()->IsTrigger());
    EXPECT_NEAR(room->GetComponent<engine::Collider>()->GetBounds().Max.y, 0.0f, 1e-4f);
    EXPECT_EQ(world.Find("Room/DeadlyBarrier")->Layer(), RocketController::kLayerDeadly);
    EXPECT_EQ(world.Find("Room/Platform")->Layer(), RocketController::kLayerPlatform);
    // For the ramp the layer is checked on the model object the component refers to, not on the
    // object that carries the component.
    EXPECT_EQ(world.FindObjectOfType<Ramp>()->model->Layer(), RocketController::kLayerPlatform);
    EXPECT_EQ(world.Find("Room/HandRail/Bar")->Layer(), RocketController::kLayerRail);
}

} // namespace
} // namespace roomtest
