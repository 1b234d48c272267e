/*
 * Moves an object above a ground box and checks the disc drawn as its shadow: where it lies, how
 * large and opaque it is, and whether it shows at all. Each move is followed by one frame, in
 * which the shadow catches up with its caster. The cases share one world and run in order, so the
 * disc must also come back after being hidden.
 */
#include "engine/components/BlobShadow.h"

#include "engine/assets/Resources.h"
#include "engine/components/BoxCollider.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/Physics.h"
#include "engine/components/PhysicsComponents.h"
#include "engine/components/RenderComponents.h"
#include "engine/components/RenderSystem.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace engine {
namespace {

// A shadow-casting object over a ground box on layer 3, with a ball on layer 5 that the shadow
// must ignore.
class BlobShadowFixture : public ::testing::Test {
protected:
    // Component types are registered and the render service set before any object is created, so
    // the components can rely on both.
    BlobShadowFixture() {
        RegisterRenderComponents(mTypes);
        RegisterPhysicsComponents(mTypes);
        mWorld.SetService<RenderSystem>(&mRender);
        GameObject& ground = mWorld.CreateObject("Ground");
        ground.SetLayer(3);
        // The box is 1 high and centred at -0.5, which puts its top at y = 0; heights in the cases
        // are therefore heights above ground.
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<BoxCollider>()->SetSize({10.0f, 1.0f, 10.0f});
        GameObject& other = mWorld.CreateObject("Other");
        other.SetLayer(5);
        // This box spans y 0 to 2 and lies beyond the ground's edge at x = 5, so a mover above it
        // has nothing on layer 3 below.
        other.GetTransform().SetPosition({20.0f, 1.0f, 0.0f});
        other.AddComponent<BoxCollider>()->SetSize({4.0f, 2.0f, 4.0f});
        // Created inactive so that the shadow's fields are filled in before the component is first
        // enabled.
        GameObject& mover = mWorld.CreateObject("Mover", nullptr, false);
        mShadow = mover.AddComponent<BlobShadow>();
        mShadow->groundMask = 1u << 3;
        mShadow->size = 1.0f;
        mShadow->maxHeight = 10.0f;
        mShadow->color = {0.0f, 0.0f, 0.0f, 0.5f};
        mover.SetActive(true);
        mMover = &mover;
    }
    void MoveTo(const glm::vec3& position) {
        mMover->GetTransform().SetPosition(position);
        mWorld.Frame(1.0 / 60.0);
    }

    // Members are destroyed in reverse order: physics before the world, and the world before the
    // renderer, resources and types it uses.
    TypeRegistry mTypes;
    Time mTime;
    Resources mResources{std::filesystem::temp_directory_path()};
    RenderSystem mRender{std::make_unique<NullRenderDevice>(), mResources};
    World mWorld{mTypes, mTime};
    Physics mPhysics{mWorld};
    GameObject* mMover = nullptr;
    BlobShadow* mShadow = nullptr;
};

TEST_F(BlobShadowFixture, LiesOnTheGroundBelowAndFadesWithHeight) {
    struct Case {
        glm::vec3 Position;
        bool Shown;
        float Alpha;
        float Diameter;
    };
    // Alpha falls linearly to zero at the maximum height: at 5 of 10 it is 0.5 * (1 - 0.5) = 0.25,
    // at 1 it is 0.45. The diameter loses 0.4 over the same range, giving 0.8 and 0.96.
    const Case cases[] = {
        {{1.0f, 0.0f, 2.0f}, true, 0.5f, 1.0f},     // standing on the ground
        {{1.0f, 5.0f, 2.0f}, true, 0.25f, 0.8f},    // half way up: fainter and smaller
        {{1.0f, 12.0f, 2.0f}, false, 0.0f, 0.0f},   // above the reach: nothing
        {{20.0f, 2.0f, 0.0f}, false, 0.0f, 0.0f},   // over a layer it does not fall on
        {{-3.0f, 1.0f, -4.0f}, true, 0.45f, 0.96f}, // back over the ground
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Position.x + c.Position.y);
        MoveTo(c.Position);
        GameObject* disc = mShadow->Disc();
        // The disc must exist even in the cases where it is hidden; it is deactivated, not
        // removed.
        ASSERT_NE(disc, nullptr);
        EXPECT_EQ(disc->ActiveSelf(), c.Shown);
        if (!c.Shown) continue;
        const glm::vec3 at = disc->GetTransform().Position();
        EXPECT_NEAR(at.x, c.Position.x, 1e-4f);
        EXPECT_NEAR(at.z, c.Position.z, 1e-4f);
        // The disc floats 0.03 above the ground's top.
        EXPECT_NEAR(at.y, 0.03f, 1e-3f);
        EXPECT_NEAR(disc->GetTransform().LocalScale().x, c.Diameter, 1e-3f);
        const auto* renderer = disc->GetComponent<MeshRenderer>();
        ASSERT_TRUE(renderer->color.has_value());
        EXPECT_NEAR(renderer->color->a, c.Alpha, 1e-3f);
    }
    // The disc goes with the object that casts it.
    mWorld.Destroy(*mMover);
    mWorld.Frame(1.0 / 60.0);
    // The disc is a separate object named after its caster, so it is looked up in the world by
    // that name.
    EXPECT_EQ(mWorld.Find("Mover Shadow"), nullptr);
}

} // namespace
} // namespace engine
