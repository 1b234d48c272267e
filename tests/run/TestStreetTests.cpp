// The runner template on the test street in the headless game, driven by an input script.
#include "core/CoreComponents.h"
#include "core/GameEngine.h"
#include "engine/app/Engine.h"
#include "engine/scene/World.h"
#include "run/PlayerPowerupController.h"
#include "run/RocketController.h"
#include "run/RunComponents.h"
#include "meta/MetaComponents.h"
#include "engine/components/Animator.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Rigidbody.h"
#include "meta/CharacterLoader.h"
#include "meta/EyeAnimator.h"
#include "meta/FacialAnimator.h"
#include "meta/HeroHatController.h"
#include "meta/HeroRenderer.h"
#include "meta/HeroShaderController.h"
#include "core/PlayerData.h"
#include "run/PlayerPowerupController.h"
#include "engine/components/RenderSystem.h"
#include "run/PlayerFxEngine.h"
#include "engine/components/Collider.h"
#include "run/RagdollController.h"
#include "engine/math/VectorMath.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

class TestStreetRun : public ::testing::Test {
protected:
    TestStreetRun() {
        mDir = std::filesystem::temp_directory_path() / ("splotchly_run_street_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
    }
    ~TestStreetRun() override {
        if (mEngine) {
            engine::World& world = mEngine->GetWorld();
            const std::vector<engine::GameObject*> roots = world.RootObjects();
            for (engine::GameObject* root : roots) world.Destroy(*root);
            world.RunEndOfFrame();
        }
        mEngine.reset();
        std::filesystem::remove_all(mDir);
    }
    bool Open(const std::string& script = {}) {
        engine::CommandLine options;
        options.Headless = true;
        options.DataDir = mDir;
        if (!script.empty()) {
            const auto file = mDir / "input.txt";
            std::FILE* out = std::fopen(file.c_str(), "w");
            std::fputs(script.c_str(), out);
            std::fclose(out);
            options.InputScript = file;
        }
        mEngine = std::make_unique<engine::Engine>(options);
        if (!mEngine->Init()) return false;
        RegisterCoreComponents(mEngine->Types());
        RegisterRunComponents(mEngine->Types());
        RegisterMetaComponents(mEngine->Types());
        mEngine->OpenFirstScene("TestStreet");
        mEngine->Step();
        mEngine->Step();
        return RocketController::instance != nullptr;
    }
    std::filesystem::path mDir;
    std::unique_ptr<engine::Engine> mEngine;
};

// Straight down the street: the slippery patch, the trampoline's throw over the hole, the landing,
// and the deadly barrier at 200 m.
TEST_F(TestStreetRun, WithoutInputTheRunnerSlidesIsThrownAndDiesAtTheBarrier) {
    ASSERT_TRUE(Open());
    RocketController& runner = *RocketController::instance;
    auto* hero = runner.GetGameObject().GetComponentInChildren<CharacterLoader>(true);
    ASSERT_NE(hero, nullptr);
    engine::Animator* animator = hero->GetAnimator();
    ASSERT_NE(animator, nullptr);
    GameEngine::instance->StartGame();
    runner.StartRun();
    bool slid = false;
    float highest = 0.0f;
    float maxYawChange = 0.0f;
    std::set<std::string> states;
    for (int i = 0; i < 1800 && runner.state == RocketController::State::Running; ++i) {
        mEngine->Step();
        slid = slid || runner.isSliding;
        highest = std::max(highest, runner.GetTransform().Position().y);
        states.insert(animator->CurrentStateName());
        if (animator->GetBool("Falling")) states.insert("Falling bool");
        if (animator->GetBool("Jump")) states.insert("Jump bool");
        maxYawChange = std::max(maxYawChange, std::abs(animator->GetTransform().LocalEulerAngles().y));
    }
    EXPECT_TRUE(slid);
    EXPECT_GT(highest, 10.0f);
    // Thrown by the trampoline: the model spins about its up axis and falls; it ran before that.
    EXPECT_GT(maxYawChange, 10.0f);
    // Each look the runner asked for: running, railing on the slippery patch, the trampoline's
    // jump, and airborne ("Falling" set while the jump lasts).
    for (const char* seen : {"Run", "Railing", "Jump", "Falling bool"}) EXPECT_TRUE(states.count(seen)) << seen;

    // The death: a ragdoll, the hat in the dump, stars over the head, the knocked-out face.
    auto* ragdoll = runner.GetGameObject().GetComponent<RagdollController>();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_TRUE(ragdoll->isRagdolled());
    EXPECT_FALSE(animator->Enabled());
    engine::GameObject* dump = mEngine->GetWorld().FindWithTag("ObjectsDump");
    ASSERT_NE(dump, nullptr);
    std::vector<HeroHatController*> hats;
    dump->GetComponentsInChildren(hats, true);
    EXPECT_EQ(hats.size(), 1u);
    for (int i = 0; i < 30; ++i) mEngine->Step();
    auto* fx = runner.GetGameObject().GetComponent<PlayerFxEngine>();
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->dieParticles.Get(), nullptr);
    EXPECT_TRUE(fx->passoutActive);
    ASSERT_NE(hero->GetHead(), nullptr);
    const glm::vec3 stars = fx->dieParticles->GetTransform().Position();
    EXPECT_NEAR(stars.y, hero->GetHead()->Position().y + 1.5f, 1e-3f);
    EXPECT_TRUE(engine::VectorMath::Approximately(fx->dieParticles->GetTransform().Rotation(), fx->passOutParticleRotation))
        << "the stars do not turn with the runner";
    auto* face = dynamic_cast<FacialAnimator*>(hero->GetFace());
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(face->IsBlinking());
    ASSERT_NE(face->eyeLeft.Get(), nullptr);
    EXPECT_TRUE(face->eyeLeft->IsRolling());
    EXPECT_NE(face->currectMouthState, FacialAnimator::MouthState::Happy);
    // The ragdoll is held together by its joints: the head stays near the chest.
    std::vector<engine::Rigidbody*> bodies;
    ragdoll->GetBodies(bodies);
    EXPECT_GE(bodies.size(), 3u);
    for (engine::Rigidbody* body : bodies) EXPECT_FALSE(body->IsKinematic());
    engine::Transform* chest = hero->GetTransform().Find("Root/Pelvis/Chest");
    engine::Transform* headBone = hero->GetTransform().Find("Root/Pelvis/Chest/Head");
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(headBone, nullptr);
    EXPECT_LT(glm::distance(chest->Position(), headBone->Position()), 0.8f) << "the joints hold the figure together";
    EXPECT_EQ(runner.state, RocketController::State::Dead);
    EXPECT_NEAR(runner.GetTransform().Position().z, 199.0f, 2.0f);
    EXPECT_EQ(GameEngine::instance->gameState, GameEngine::GameState::GameOver);
    EXPECT_EQ(GameEngine::instance->dieReason, GameEngine::DieReason::Damage);
}

// The same run with a swipe up scripted shortly before the barrier: the jump carries it over.
TEST_F(TestStreetRun, AScriptedSwipeUpJumpsTheBarrier) {
    ASSERT_TRUE(Open("216 down 0 540 900\n217 move 0 540 980\n218 up 0 540 980\n"));
    RocketController& runner = *RocketController::instance;
    GameEngine::instance->StartGame();
    runner.StartRun();
    bool jumped = false;
    for (int i = 0; i < 600 && runner.GetTransform().Position().z < 215.0f; ++i) {
        mEngine->Step();
        jumped = jumped || runner.isJumping();
    }
    EXPECT_TRUE(jumped);
    EXPECT_EQ(runner.state, RocketController::State::Running);
    EXPECT_GT(runner.GetTransform().Position().z, 215.0f);
}

// The pickups on the way: the coin line and the big coin before the slippery patch, the multiplier
// after the landing; the power-up pickup off to the side stays. With the jump over the barrier the
// letter ahead shows one of its letters and is collected.
TEST_F(TestStreetRun, TheRunnerCollectsThePickupsOnItsWay) {
    ASSERT_TRUE(Open("216 down 0 540 900\n217 move 0 540 980\n218 up 0 540 980\n"));
    RocketController& runner = *RocketController::instance;
    GameEngine& game = *GameEngine::instance;
    game.StartGame();
    runner.StartRun();
    int coinsAt20 = -1;
    for (int i = 0; i < 600 && runner.GetTransform().Position().z < 250.0f; ++i) {
        mEngine->Step();
        if (coinsAt20 < 0 && runner.GetTransform().Position().z > 20.0f) coinsAt20 = game.runCoins();
    }
    EXPECT_EQ(coinsAt20, 4 + 10);
    EXPECT_EQ(game.multiplierPaint, 2);
    ASSERT_EQ(game.letters.size(), 1u);
    EXPECT_NE(std::string("PAINT").find(game.letters[0]), std::string::npos);
    ASSERT_TRUE(runner.powerupController);
    EXPECT_FALSE(runner.powerupController->isPowerupActive());
}

} // namespace

namespace {

// Bone local positions of the running pose (the clips key them; the pelvis bobs a little).
void ExpectRunningPose(CharacterLoader& hero) {
    engine::Transform& model = hero.GetTransform();
    const struct {
        const char* path;
        glm::vec3 rest;
    } bones[] = {{"Root/Pelvis", {0, 0, 0}}, {"Root/Pelvis/Chest", {0, 0.4f, 0}}, {"Root/Pelvis/Chest/Head", {0, 0.45f, 0}}};
    for (const auto& bone : bones) {
        engine::Transform* t = model.Find(bone.path);
        ASSERT_NE(t, nullptr) << bone.path;
        EXPECT_NEAR(glm::distance(t->LocalPosition(), bone.rest), 0.0f, 0.06f) << bone.path;
    }
}

class TestStreetHero : public TestStreetRun {
protected:
    void RunToTheBarrier() {
        GameEngine::instance->StartGame();
        RocketController::instance->StartRun();
        for (int i = 0; i < 1800 && RocketController::instance->state == RocketController::State::Running; ++i) mEngine->Step();
    }
    CharacterLoader* Hero() { return RocketController::instance->GetGameObject().GetComponentInChildren<CharacterLoader>(true); }
};

// Back to running after a death: the ragdoll hands control back to the animator, every bone takes
// the running pose, the pelvis sits at local zero, the eyes are normal; the hat stays where it fell.
TEST_F(TestStreetHero, RestoreAfterADeathPutsTheFigureBackTogether) {
    ASSERT_TRUE(Open());
    RunToTheBarrier();
    ASSERT_EQ(RocketController::instance->state, RocketController::State::Dead);
    for (int i = 0; i < 60; ++i) mEngine->Step();
    CharacterLoader* hero = Hero();
    ASSERT_NE(hero, nullptr);
    HeroHatController* hat = hero->hatController.Get();
    ASSERT_NE(hat, nullptr);
    engine::GameObject* dump = mEngine->GetWorld().FindWithTag("ObjectsDump");
    ASSERT_TRUE(hat->GetTransform().IsChildOf(dump->GetTransform()));

    RocketController::instance->Restore();
    engine::Transform* pelvis = hero->GetTransform().Find("Root/Pelvis");
    EXPECT_EQ(pelvis->LocalPosition(), glm::vec3(0.0f));
    auto* ragdoll = RocketController::instance->GetGameObject().GetComponent<RagdollController>();
    EXPECT_FALSE(ragdoll->isRagdolled());
    EXPECT_TRUE(hero->GetAnimator()->Enabled());
    auto* face = dynamic_cast<FacialAnimator*>(hero->GetFace());
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(face->eyeLeft->IsRolling());
    EXPECT_TRUE(face->IsBlinking());
    for (int i = 0; i < 30; ++i) mEngine->Step();
    ExpectRunningPose(*hero);
    std::vector<engine::Rigidbody*> bodies;
    ragdoll->GetBodies(bodies);
    for (engine::Rigidbody* body : bodies) EXPECT_TRUE(body->IsKinematic());
    EXPECT_TRUE(hat->GetTransform().IsChildOf(dump->GetTransform()));
    // The hat lies where it fell, not back on the head.
    EXPECT_GT(glm::distance(hat->GetTransform().Position(), hero->GetHead()->Position()), 0.5f);
}

// A hat worn before the run (a won prize) is a ragdoll part too: it falls off at the death.
TEST_F(TestStreetHero, AHatChangedBeforeTheRunFallsOffAtTheDeath) {
    ASSERT_TRUE(Open());
    mEngine->GetWorld().CreateObject("PlayerData").AddComponent<PlayerData>();
    mEngine->Step();
    HeroRenderer::UpdateHat("03-Beanie");
    mEngine->Step();
    CharacterLoader* hero = Hero();
    ASSERT_EQ(hero->hatController->id(), "03-Beanie");
    auto* body = hero->hatController->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    auto* ragdoll = RocketController::instance->GetGameObject().GetComponent<RagdollController>();
    std::vector<engine::Rigidbody*> bodies;
    ragdoll->GetBodies(bodies);
    EXPECT_NE(std::find(bodies.begin(), bodies.end(), body), bodies.end()) << "the new hat's body joined the ragdoll";
    RunToTheBarrier();
    engine::GameObject* dump = mEngine->GetWorld().FindWithTag("ObjectsDump");
    ASSERT_TRUE(hero->hatController->GetTransform().IsChildOf(dump->GetTransform()));
    EXPECT_FALSE(body->IsKinematic());
}

// A drop into the hole: one body is pushed, and once far below the street every body leaves the
// simulation.
TEST_F(TestStreetHero, ADropPushesABodyThenTakesThemOutOfTheSimulation) {
    ASSERT_TRUE(Open());
    GameEngine::instance->StartGame();
    RocketController& runner = *RocketController::instance;
    runner.StartRun();
    for (int i = 0; i < 60; ++i) mEngine->Step();
    // Into the pit, as the hole's trigger would report it.
    runner.GetTransform().SetPosition({0.0f, -1.0f, 63.0f});
    runner.OnDropHoleEnter();
    float fastest = 0.0f;
    for (int i = 0; i < 60 && runner.state != RocketController::State::Dropped; ++i) mEngine->Step();
    ASSERT_EQ(runner.state, RocketController::State::Dropped);
    auto* ragdoll = runner.GetGameObject().GetComponent<RagdollController>();
    // The pushed body may be the hat, which then leaves the ragdoll.
    auto* hat = Hero()->hatController->GetComponent<engine::Rigidbody>();
    for (int i = 0; i < 10; ++i) {
        mEngine->Step();
        std::vector<engine::Rigidbody*> bodies;
        ragdoll->GetBodies(bodies);
        bodies.push_back(hat);
        for (engine::Rigidbody* body : bodies) fastest = std::max(fastest, std::abs(body->Velocity().z));
    }
    EXPECT_GT(fastest, 1.0f) << "a body was pushed";
    for (int i = 0; i < 600 && ragdoll->Pelvis()->Position().y > -180.0f; ++i) mEngine->Step();
    mEngine->Step();
    EXPECT_LT(ragdoll->Pelvis()->Position().y, -179.0f);
    std::vector<engine::Rigidbody*> bodies;
    ragdoll->GetBodies(bodies);
    ASSERT_FALSE(bodies.empty());
    for (engine::Rigidbody* body : bodies) EXPECT_TRUE(body->IsKinematic());
}

// "_BlendPhase" through a power-up: the power-up look while it lasts, plain again after it.
TEST_F(TestStreetHero, ThePowerupShadesTheHero) {
    ASSERT_TRUE(Open());
    GameEngine::instance->StartGame();
    RocketController::instance->StartRun();
    for (int i = 0; i < 30; ++i) mEngine->Step();
    auto* shader = Hero()->GetComponent<HeroShaderController>();
    ASSERT_NE(shader, nullptr);
    auto& device = mEngine->Renderer().Device();
    auto phase = [&] { return device.GetMaterialValue(shader->material, "_BlendPhase").value_or(glm::vec4(99.0f)).x; };
    EXPECT_FLOAT_EQ(phase(), -1.0f);
    RocketController::instance->StartPowerup();
    float highest = -1.0f;
    for (int i = 0; i < 90; ++i) {
        mEngine->Step();
        highest = std::max(highest, phase());
        EXPECT_GE(phase(), 0.0f);
    }
    EXPECT_GT(highest, 0.5f);
    auto* powerup = RocketController::instance->GetComponent<PlayerPowerupController>();
    ASSERT_NE(powerup, nullptr);
    powerup->StopPowerup();
    mEngine->Step();
    EXPECT_FLOAT_EQ(phase(), -1.0f);
}

} // namespace
