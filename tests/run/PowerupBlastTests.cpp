// The blast pickup's wave on a street with objects on every layer, in and out of its range, active
// and not, and a stand-in rival; the wave's timing, its camera view and its release.
#include "RoomObjectFixture.h"

#include "core/IRunnerPaint.h"
#include "engine/scene/TemplateLoader.h"
#include "run/CameraFollow.h"
#include "run/CameraShake.h"
#include "run/Coin.h"
#include "run/CollectibleLetter.h"
#include "run/IBlastTargets.h"
#include "run/IEnemy.h"
#include "run/PowerupBlast.h"
#include "run/PowerupCollectable.h"

#include <vector>

namespace roomtest {
namespace {

std::vector<float> gExploded;

// A room object that records the z at which it was exploded.
class ExplodeRecorder : public BaseObject {
public:
    void OnExplode() override {
        gExploded.push_back(GetTransform().Position().z);
        BaseObject::OnExplode();
    }
};

struct NoPaint : IRunnerPaint {
    [[nodiscard]] int GetPaint() const override { return 0; }
    [[nodiscard]] int GetPaintCountKick() const override { return 1; }
    [[nodiscard]] int GetPaintCountKill() const override { return 1; }
};

// A rival runner as the blast sees it: it answers "OnExplode" by name.
class RivalStandIn : public engine::Component, public IEnemy {
public:
    static void DeclareMethods(engine::MethodSet<RivalStandIn>& methods) { methods.Add("OnExplode", &RivalStandIn::OnExplode); }
    void OnExplode() { gExploded.push_back(GetTransform().Position().z); }
    [[nodiscard]] const IRunnerPaint& DataRunner() const override { return mPaint; }
    [[nodiscard]] glm::vec3 Position() const override { return GetTransform().Position(); }
    [[nodiscard]] bool IsTutorial() const override { return false; }
    [[nodiscard]] engine::Color PaintColorUI() const override { return {}; }
    void Activate() override {}

private:
    NoPaint mPaint;
};

struct Targets : IBlastTargets {
    engine::GameObject* street = nullptr;
    engine::GameObject* rivals = nullptr;
    [[nodiscard]] engine::GameObject* StreetRoot() const override { return street; }
    [[nodiscard]] engine::GameObject* RivalRoot() const override { return rivals; }
};

class PowerupBlastTests : public RoomObjectFixture {
protected:
    void RegisterTestTypes(engine::TypeRegistry& types) override {
        types.Register<ExplodeRecorder, BaseObject>("ExplodeRecorder");
        types.Register<RivalStandIn>("RivalStandIn");
    }
    void SetUp() override {
        RoomObjectFixture::SetUp();
        gExploded.clear();
        mGame = &RunningGame();
        mTargets.street = &World().CreateObject("Street");
        mTargets.rivals = &World().CreateObject("Rivals");
        IBlastTargets::current = &mTargets;
    }
    void TearDown() override {
        IBlastTargets::current = nullptr;
        RoomObjectFixture::TearDown();
    }
    engine::GameObject* Make(const std::string& path, const glm::vec3& at, engine::Transform* parent) {
        engine::TemplateLoader::Options options;
        options.Parent = parent;
        options.OverridePose = true;
        options.Position = at;
        return World().Service<engine::TemplateLoader>()->Instantiate(path, options);
    }
    engine::GameObject& Recorder(int layer, float z, bool withBody = false, bool active = true) {
        engine::GameObject& object = World().CreateObject("Object", &mTargets.street->GetTransform(), active);
        object.SetLayer(layer);
        object.GetTransform().SetPosition({1.0f, 0.5f, z});
        object.AddComponent<ExplodeRecorder>();
        if (withBody) {
            engine::GameObject& part = World().CreateObject("Body", &object.GetTransform());
            part.AddComponent<engine::Rigidbody>()->SetUseGravity(false);
            Box(part, {1.0f, 1.0f, 1.0f});
        }
        return object;
    }
    PowerupBlast& Blast(float z) {
        engine::GameObject* blast = Make("Items/PowerupBlast", {6.0f, 1.2f, z}, &mTargets.street->GetTransform());
        EXPECT_NE(blast, nullptr);
        return *blast->GetComponent<PowerupBlast>();
    }
    Targets mTargets;
    GameEngine* mGame = nullptr;
};

// "OnExplode" reaches the objects on the destructible layers in increasing z, within the 100 m
// ahead only and active only; ground and pads are passed over; coins are collected, letters and
// power-up pickups stay; a body is hurled up and forward; the wave takes about 1.25 s.
TEST_F(PowerupBlastTests, TheWaveExplodesTheDestructibleLayersInOrder) {
    engine::GameObject& deadly = Recorder(8, 30.0f, true);
    Recorder(10, 12.0f);
    Recorder(23, 20.0f);
    Recorder(0, 25.0f);
    Recorder(21, 60.0f);
    Recorder(8, 40.0f, false, false);
    Recorder(8, 150.0f);
    Recorder(8, -5.0f);
    engine::GameObject& rival = World().CreateObject("Rival", &mTargets.rivals->GetTransform());
    rival.SetLayer(22);
    rival.GetTransform().SetPosition({0.0f, 0.0f, 45.0f});
    rival.AddComponent<RivalStandIn>();
    engine::GameObject* coin = Make("Items/Coin", {0.0f, 1.0f, 35.0f}, &mTargets.street->GetTransform());
    engine::GameObject* letter = Make("Items/CollectibleLetter", {0.0f, 1.0f, 36.0f}, &mTargets.street->GetTransform());
    engine::GameObject* powerup = Make("Items/PowerupLightning", {0.0f, 1.0f, 37.0f}, &mTargets.street->GetTransform());
    PowerupBlast& blast = Blast(0.0f);
    Frames(2);

    blast.Collect();
    EXPECT_TRUE(blast.sweeping);
    EXPECT_TRUE(blast.isBlastViewOn());
    // Every active candidate in range is listed (12, 20, 25, 30, 35, 36, 37, 45, 60); the layers are
    // looked at when the wave reaches each.
    EXPECT_EQ(blast.objectList.size(), 9u);
    int frames = 0;
    while (blast.sweeping && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0f, 60.0f / 80.0f, 0.05f);  // the last object at 60 m
    EXPECT_EQ(gExploded, (std::vector<float>{12.0f, 30.0f, 45.0f, 60.0f}));
    EXPECT_TRUE(coin->GetComponent<Coin>()->isCollected());
    EXPECT_EQ(mGame->runCoins(), 1);
    EXPECT_NE(letter->GetComponent<CollectibleLetter>(), nullptr);
    EXPECT_TRUE(letter->ActiveSelf());
    EXPECT_NE(powerup->GetComponent<engine::Collider>(), nullptr);
    EXPECT_TRUE(powerup->GetComponent<engine::Collider>()->Enabled());
    const glm::vec3 hurled = deadly.GetComponentInChildren<engine::Rigidbody>()->Velocity();
    EXPECT_GT(hurled.y, 10.0f);
    EXPECT_GT(hurled.z, 10.0f);
    EXPECT_FALSE(blast.isBlastViewOn());
    // Removed two seconds after the wave.
    const engine::Ref<engine::GameObject> handle(&blast.GetGameObject());
    Frames(110);
    EXPECT_TRUE(handle.Exists());
    Frames(15);
    EXPECT_FALSE(handle.Exists());
}

// With nothing ahead the wave ends on its first advance; the view goes off, the pickup goes 2 s
// later. An explosion does not take the pickup.
TEST_F(PowerupBlastTests, AnEmptyStreetEndsTheWaveAtOnce) {
    PowerupBlast& blast = Blast(0.0f);
    Frames(2);
    blast.GetGameObject().SendMessageUpwards("OnExplode");
    EXPECT_FALSE(blast.isCollected());
    blast.Collect();
    EXPECT_TRUE(blast.objectList.empty());
    Frames(2);
    EXPECT_FALSE(blast.sweeping);
    Frames(1);
    EXPECT_FALSE(blast.isBlastViewOn());
    const engine::Ref<engine::GameObject> handle(&blast.GetGameObject());
    Frames(125);
    EXPECT_FALSE(handle.Exists());
}

// The blast view and, 0.2 s on, the huge shake; a pickup released with its room in the middle of
// the wave takes the blast view down with it: the camera's pivot comes back to rest.
TEST_F(PowerupBlastTests, ReleasedMidWaveSwitchesTheViewOff) {
    engine::TemplateLoader::Options options;
    ASSERT_NE(World().Service<engine::TemplateLoader>()->Instantiate("Objects/CameraRig", options), nullptr);
    Recorder(8, 90.0f);
    PowerupBlast& blast = Blast(0.0f);
    Frames(2);
    ASSERT_NE(CameraFollow::instance, nullptr);
    engine::Transform* pivot = CameraFollow::instance->Pivot();
    ASSERT_NE(pivot, nullptr);
    const float rest = pivot->LocalPosition().y;
    CameraShake* shake = CameraFollow::instance->MainCameraShake();
    ASSERT_NE(shake, nullptr);
    blast.Collect();
    Frames(6);
    EXPECT_FALSE(shake->IsShaking());
    Frames(24);
    // The huge shake from 0.2 s, and the lifted view.
    EXPECT_TRUE(shake->IsShaking());
    EXPECT_GT(pivot->LocalPosition().y, rest + 5.0f);
    World().Destroy(blast.GetGameObject());
    Frames(90);
    EXPECT_NEAR(pivot->LocalPosition().y, rest, 0.05f);
}

} // namespace
} // namespace roomtest
