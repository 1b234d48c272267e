// The runner's movement and actions on a flat test street, with scripted input: drive, speed
// steps, steering and heading, the ground probe, jumps, slam-downs, pads and slides.
#include "run/RocketController.h"

#include "RunnerFixture.h"
#include "engine/components/Collision.h"
#include "engine/log/LogCapture.h"
#include "run/Hole.h"
#include "run/IKickable.h"
#include "run/IStreetBorders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace runtest {
namespace {

using Phase = RocketController::JumpPhase;

// f = 1.02 (the first world with nothing owned) x 2.9.
constexpr float kSpeedFactor = 1.02f * 2.9f;

class RunnerMovement : public RunnerFixture {};

TEST_F(RunnerMovement, SettlesAtTheIdleSpeedThenAtTheRunningSpeedWithin2Percent) {
    Build();
    EXPECT_NEAR(mRunner->maxSpeedIdle, 6.0f * kSpeedFactor, 1e-4f);
    EXPECT_NEAR(mRunner->maxSpeedNormal, 9.0f * kSpeedFactor, 1e-4f);
    EXPECT_FALSE(mTouch->touchEnabled);
    Frames(120);
    EXPECT_NEAR(mRunner->speed(), mRunner->maxSpeedIdle, 0.02f * mRunner->maxSpeedIdle);

    // No speed step in this test: the targets stay put.
    mRunner->nextSpeedIncrement = 1000000;
    mGame->StartGame();
    mRunner->StartRun();
    EXPECT_TRUE(mTouch->touchEnabled);
    // The first 0.2 s keep the idle speed and count no distance.
    Frames(10);
    EXPECT_TRUE(mRunner->isIdle);
    EXPECT_EQ(mGame->distance, 0.0f);
    Frames(300);
    EXPECT_FALSE(mRunner->isIdle);
    EXPECT_TRUE(mRunner->actionsEnabled);
    EXPECT_NEAR(mRunner->speed(), mRunner->maxSpeedNormal, 0.02f * mRunner->maxSpeedNormal);
    EXPECT_GT(mGame->distance, 100.0f);
    EXPECT_NEAR(mGame->distance, mRunner->distance(), 1.0f);

    // The power-up raises the target to 1.6 times the running speed.
    mRunner->StartPowerup();
    Frames(240);
    EXPECT_NEAR(mRunner->speed(), mRunner->GetPowerupMaxSpeed(), 0.02f * mRunner->GetPowerupMaxSpeed());
    EXPECT_FLOAT_EQ(mRunner->GetPowerupMaxSpeed(), mRunner->maxSpeedNormal * 1.6f);
}

TEST_F(RunnerMovement, SpeedStepsFallAtTheirDistances) {
    Build();
    StartRunning();
    std::vector<int> stepsAt;
    float lastSpeed = mRunner->maxSpeedNormal;
    const float base = lastSpeed;
    const float clampBase = mRunner->maxSteeringClamp;
    for (int frame = 0; frame < 6000 && stepsAt.size() < 8; ++frame) {
        Frame();
        if (mRunner->maxSpeedNormal != lastSpeed) {
            stepsAt.push_back(mGame->distanceInt());
            lastSpeed = mRunner->maxSpeedNormal;
        }
    }
    // A step lands in the frame after the distance is reported, so at most one frame late.
    const std::vector<int> expected{150, 300, 500, 750, 1050, 1400, 1800, 2250};
    ASSERT_EQ(stepsAt.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_GE(stepsAt[i], expected[i]) << i;
        EXPECT_LE(stepsAt[i], expected[i] + 2) << i;
    }
    EXPECT_FLOAT_EQ(mRunner->totalSpeedIncrease, 8 * 1.5f);
    EXPECT_FLOAT_EQ(mRunner->maxSpeedNormal, base + 8 * 1.5f);
    EXPECT_NEAR(mRunner->maxSteeringClamp, clampBase + 8 * 0.7f, 1e-4f);
    EXPECT_EQ(mRunner->nextSpeedIncrement, 2250 + 500);
}

// Steering and heading, checked step by step against their formulas from the recorded inputs.
TEST_F(RunnerMovement, SteeringAndHeadingFollowTheFingerStepByStep) {
    Build();
    StartRunning();
    std::vector<StepRecord> records;
    StepRecord current;
    mBefore->onStep = [&] {
        current = {};
        current.VxBefore = mBody->Velocity().x;
        current.HeadingBefore = Heading();
    };
    mAfter->onStep = [&] {
        current.DeltaX = mTouch->deltaX;
        current.VxAfter = mBody->Velocity().x;
        current.HeadingAfter = Heading();
        records.push_back(current);
    };
    // Right in growing steps, a rest, left hard (past the clamp), then let go.
    mInput.InjectFingerDown(0, 540.0f, 600.0f);
    Frame();
    float x = 540.0f;
    const std::vector<float> moves{0.5f, 2.0f, 4.0f, 8.0f, 16.0f, 0.0f, 0.0f, -30.0f, -60.0f, -90.0f, -120.0f, -5.0f};
    for (float dx : moves) {
        x += dx;
        mInput.InjectFingerMove(0, x, 600.0f);
        Frame();
    }
    mInput.InjectFingerUp(0, x, 600.0f);
    Frames(12);
    mBefore->onStep = nullptr;
    mAfter->onStep = nullptr;

    const float sensitivity = RocketController::STEERING_SENSITIVITY;
    const float limit = mRunner->maxSteeringClamp * sensitivity;
    const float returnStep = mRunner->rotationStep * 2.5f * sensitivity;
    int steered = 0;
    int clamped = 0;
    int returned = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const StepRecord& r = records[i];
        const float d = r.DeltaX;
        float vx = r.VxBefore;
        float h = r.HeadingBefore;
        if (std::fabs(d) > 0.4f) {
            vx = std::clamp(vx + 2.0f * d * sensitivity * 0.35f, -limit, limit);
            h = 0.2f * std::clamp(-12.0f * d, -kMaxRotation, kMaxRotation) + 0.8f * h;
            ++steered;
            if (std::fabs(vx) == limit) ++clamped;
        } else if (std::fabs(h) > returnStep) {
            h -= std::copysign(returnStep, h);
            ++returned;
        } else {
            h = 0.0f;
        }
        EXPECT_NEAR(r.VxAfter, vx, 1e-3f) << "step " << i << " d " << d;
        EXPECT_NEAR(r.HeadingAfter, h, 1e-2f) << "step " << i << " d " << d;
    }
    EXPECT_GE(steered, 8);
    EXPECT_GE(clamped, 1);
    EXPECT_GE(returned, 1);
    EXPECT_EQ(Heading(), 0.0f);
}

TEST_F(RunnerMovement, TheGroundProbeReportsStreetRailPlatformAndNothing) {
    mRoadEnd = 60.0f;
    Build();
    StartRunning();
    EXPECT_TRUE(mRunner->grounded);
    EXPECT_NEAR(mRunner->distanceFromGround, 0.0f, 1e-3f);
    EXPECT_FALSE(mRunner->groundCollisionEnabled);
    EXPECT_EQ(mBody->Constraints(), engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionY);

    struct Case {
        const char* Name;
        int Layer;
        bool Railing;
        bool Platform;
        bool GroundCollision;
    };
    // The road ends at 60 in a rail and then a platform, both flush with its top.
    const Case cases[] = {
        {"rail", RocketController::kLayerRail, true, false, false},
        {"platform", RocketController::kLayerPlatform, false, true, true},
    };
    float z = 60.0f;
    for (const Case& c : cases) {
        BuildBox(c.Name, c.Layer, {0.0f, -0.5f, z + 30.0f}, {20.0f, 1.0f, 60.0f});
        z += 60.0f;
    }
    z = 60.0f;
    for (const Case& c : cases) {
        ASSERT_TRUE(FramesUntil([&] { return mRunner->GetTransform().Position().z > z + 5.0f; }, 300)) << c.Name;
        EXPECT_EQ(mRunner->isRailing, c.Railing) << c.Name;
        EXPECT_EQ(mRunner->isPlatform, c.Platform) << c.Name;
        EXPECT_TRUE(mRunner->grounded) << c.Name;
        EXPECT_EQ(mRunner->groundCollisionEnabled, c.GroundCollision) << c.Name;
        z += 60.0f;
    }

    // Lifted 7 above the platform, no ray reaches anything: not grounded, 10, and falling faster.
    mRunner->GetTransform().SetPosition(mRunner->GetTransform().Position() + glm::vec3(0.0f, 7.0f, 0.0f));
    mBody->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    Frames(3);
    EXPECT_FALSE(mRunner->grounded);
    EXPECT_EQ(mRunner->distanceFromGround, 10.0f);
    EXPECT_TRUE(mRunner->groundCollisionEnabled);
    EXPECT_LT(mBody->Velocity().y, 0.0f);
    EXPECT_GE(mBody->Velocity().y, -80.0f);
    ASSERT_TRUE(FramesUntil([&] { return mRunner->grounded; }, 120));
}

// The jump lifts the body past the grounded distance in its first step, or the ground freeze
// would catch it again; a slam-down counts only after the delay.
TEST_F(RunnerMovement, JumpClearsTheGroundFreezeAndSlamsOnlyAfterTheDelay) {
    Build();
    StartRunning();
    float firstStepY = -1.0f;
    bool sawTakeOff = false;
    mAfter->onStep = [&] {
        if (!sawTakeOff && mRunner->isJumping()) sawTakeOff = true;
    };
    mBefore->onStep = [&] {
        if (sawTakeOff && firstStepY < 0.0f) firstStepY = mRunner->GetTransform().Position().y;
    };
    Swipe(80.0f);
    Frame();
    ASSERT_TRUE(sawTakeOff);
    EXPECT_GT(firstStepY, 0.5f);
    EXPECT_EQ(mLook->jumps, 1);
    EXPECT_FALSE(mTouch->swipingUp);

    // Within 0.22 s of take-off: the swipe down is spent and nothing happens.
    Swipe(-80.0f);
    EXPECT_FALSE(mTouch->swipingDown);
    EXPECT_FALSE(mRunner->jumpDownActive);
    EXPECT_FALSE(mRunner->allowJumpDownBlast);
    EXPECT_TRUE(mRunner->isJumping());

    engine::GameObject& rival = BuildBox("Rival", 22, mRunner->GetTransform().Position() + glm::vec3(0, 0.5f, 8.0f),
                                         glm::vec3(1.0f), true);
    (void)rival;
    ASSERT_TRUE(FramesUntil([&] { return mRunner->allowJumpDownBlast; }, 30));
    EXPECT_GT(mRunner->GetTransform().Position().y, 2.5f);
    // A jump in the air is refused.
    Swipe(80.0f);
    EXPECT_EQ(mLook->jumps, 1);
    Swipe(-80.0f);
    EXPECT_TRUE(mRunner->jumpDownActive);
    EXPECT_FALSE(mRunner->steeringEnabled);
    ASSERT_TRUE(FramesUntil([&] { return !mRunner->jumpDownActive; }, 120));
    EXPECT_EQ(mLook->slams, 1);
    EXPECT_TRUE(mRunner->steeringEnabled);
    EXPECT_GE(mCamera->bigShakes, 1);
    ASSERT_TRUE(FramesUntil([&] { return !mRunner->isJumping(); }, 60));
    EXPECT_EQ(mLook->landings, 1);
}

// A plain jump on the flat street: its apex clears the tallest deadly obstacle of the rooms (3 m)
// with two metres to spare, low enough for the runner to stay in the portrait view (the window test
// checks the pixels), and the runner stays above the barriers (2 m) for well over half a second.
TEST_F(RunnerMovement, APlainJumpClearsTheTallestObstacleAndStaysLowEnoughForTheView) {
    Build();
    StartRunning();
    constexpr float kTallestDeadlyTop = 3.0f;
    float apex = 0.0f;
    int framesOverBarriers = 0;
    mAfter->onStep = [&] {
        apex = std::max(apex, mRunner->GetTransform().Position().y);
        if (mRunner->GetTransform().Position().y > 2.0f) ++framesOverBarriers;
    };
    Swipe(80.0f);
    ASSERT_TRUE(FramesUntil([&] { return mRunner->isJumping(); }, 10));
    ASSERT_TRUE(FramesUntil([&] { return !mRunner->isJumping(); }, 180));
    EXPECT_GT(apex, kTallestDeadlyTop + 2.0f);
    EXPECT_LT(apex, 6.0f);
    EXPECT_GT(framesOverBarriers, 36);
}

// From the street, floating where a landing froze it, or sunk into the road after a fast landing:
// the first step after take-off is always above the grounded distance.
TEST_F(RunnerMovement, AJumpClearsTheGroundFreezeFromAnyLandingHeight) {
    Build();
    StartRunning();
    const float heights[] = {0.0f, 0.45f, -0.3f, -0.83f};
    for (float height : heights) {
        glm::vec3 p = mRunner->GetTransform().Position();
        mRunner->GetTransform().SetPosition({p.x, height, p.z});
        mBody->SetConstraints(height < 0.0f ? engine::RigidbodyConstraints::FreezeRotation
                                            : engine::RigidbodyConstraints::FreezeRotation |
                                                  engine::RigidbodyConstraints::FreezePositionY);
        mBody->SetVelocity({0.0f, 0.0f, mBody->Velocity().z});
        // A landing leaves the runner there for at least a step before the next swipe is read.
        Frame();
        mTouch->swipingUp = true;
        bool tookOff = false;
        float firstStepY = -10.0f;
        mBefore->onStep = [&] {
            if (tookOff && firstStepY == -10.0f) firstStepY = mRunner->GetTransform().Position().y;
        };
        mAfter->onStep = [&] { tookOff = tookOff || mRunner->isJumping(); };
        Frames(2);
        ASSERT_TRUE(tookOff) << height;
        EXPECT_GT(firstStepY, 0.5f) << height;
        EXPECT_FALSE(mRunner->grounded) << height;
        mBefore->onStep = nullptr;
        mAfter->onStep = nullptr;
        ASSERT_TRUE(FramesUntil([&] { return !mRunner->isJumping(); }, 120)) << height;
        Frames(60);
    }
}

TEST_F(RunnerMovement, SlamDownExplodesRivalsAheadAndLiftsDebris) {
    Build();
    StartRunning();
    Swipe(80.0f);
    ASSERT_TRUE(FramesUntil([&] { return mRunner->allowJumpDownBlast; }, 30));
    // Placed where the runner will land: a rival (solid on its layer, so the sweep finds it)
    // and a debris body.
    const glm::vec3 ahead = mRunner->GetTransform().Position() * glm::vec3(1, 0, 1) + glm::vec3(0, 0, 12.0f);
    engine::GameObject& rival = BuildBox("Rival", 22, ahead + glm::vec3(2.0f, 0.5f, 0.0f), glm::vec3(1.0f));
    auto* explosions = rival.AddComponent<ExplodeCounter>();
    engine::GameObject& debris = BuildBox("Debris", 10, ahead + glm::vec3(-3.0f, 0.5f, 0.0f), glm::vec3(1.0f));
    auto* debrisBody = debris.AddComponent<engine::Rigidbody>();
    debrisBody->SetUseGravity(false);
    mPhysics.IgnoreLayerCollision(11, 22);
    mPhysics.IgnoreLayerCollision(11, 10);
    Swipe(-80.0f);
    ASSERT_TRUE(FramesUntil([&] { return !mRunner->jumpDownActive; }, 120));
    EXPECT_EQ(explosions->explosions, 1);
    Frame();
    EXPECT_GT(debrisBody->Velocity().y, 0.0f);
}

TEST_F(RunnerMovement, TrampolineThrowsTheRunnerWithoutAllowingASlam) {
    Build();
    StartRunning();
    mRunner->TrampolineJump({0.0f, 1200.0f, 2500.0f});
    Frame();
    EXPECT_FALSE(mRunner->trampolineTrigger);
    EXPECT_TRUE(mCamera->trampolineCamera);
    Frames(10);
    EXPECT_GT(mRunner->GetTransform().Position().y, 5.0f);
    EXPECT_EQ(mRunner->jumpPhase, Phase::NotJumping);
    EXPECT_EQ(mLook->spins, 1);
    Swipe(-80.0f);
    EXPECT_FALSE(mRunner->jumpDownActive);
    ASSERT_TRUE(FramesUntil([&] { return !mCamera->trampolineCamera; }, 600));
    EXPECT_TRUE(mRunner->grounded);
    EXPECT_EQ(mLook->landings, 1);
}

TEST_F(RunnerMovement, SlipperyPatchAndBumperHandicapTheRunner) {
    Build();
    StartRunning();
    engine::LogCapture log;
    mRunner->SetSlidingOn({0.0f, 0.0f, 100.0f}, 0.7f);
    EXPECT_TRUE(log.Contains("SetSliding ON"));
    EXPECT_TRUE(mRunner->isSliding);
    EXPECT_TRUE(mRunner->steeringHandicap);
    EXPECT_FLOAT_EQ(mRunner->handicapSensitivity, 0.05f);
    EXPECT_FLOAT_EQ(mBody->Drag(), 0.7f);
    const float before = mRunner->speed();
    Frame();
    EXPECT_NEAR(mRunner->speed() - before, 100.0f / kRunnerMass, 1.0f);
    // No jump while sliding.
    Swipe(80.0f);
    EXPECT_FALSE(mRunner->isJumping());
    EXPECT_TRUE(mLook->sliding);
    mRunner->SetSlidingOn({0.0f, 0.0f, 100.0f}, 0.7f);
    EXPECT_TRUE(log.Contains("SetSliding already sliding, skipping.."));
    mRunner->SetSlidingOff();
    EXPECT_TRUE(log.Contains("SetSliding OFF"));
    EXPECT_FLOAT_EQ(mBody->Drag(), kRunnerDrag);
    EXPECT_FALSE(mRunner->isSliding);
    Frame();
    EXPECT_FALSE(mLook->sliding);

    mRunner->TestBumper({250.0f, 0.0f, 0.0f});
    EXPECT_TRUE(mRunner->isSliding);
    EXPECT_FLOAT_EQ(mBody->Drag(), 0.7f);
    EXPECT_FLOAT_EQ(mLook->MainCollider()->Material().Bounciness, 1.0f);
    Frames(3);
    EXPECT_GT(mBody->Velocity().x, 10.0f);
    Frames(62);
    EXPECT_FALSE(mRunner->isSliding);
    EXPECT_FLOAT_EQ(mBody->Drag(), kRunnerDrag);
    EXPECT_FLOAT_EQ(mLook->MainCollider()->Material().Bounciness, 0.0f);
}

TEST_F(RunnerMovement, SwipesAreDiscardedBeforeTheRunAndForItsFirstMoments) {
    Build();
    Swipe(80.0f);
    EXPECT_FALSE(mRunner->isJumping());
    mGame->StartGame();
    mRunner->StartRun();
    Swipe(80.0f);
    EXPECT_FALSE(mRunner->isJumping());
    EXPECT_FALSE(mTouch->swipingUp);
    Frames(30);
    Swipe(80.0f);
    EXPECT_TRUE(mRunner->isJumping());
}

} // namespace
} // namespace runtest

namespace runtest {
namespace {

using State = RocketController::State;

// An obstacle that breaks like a room object: once exploded its colliders are out of the way.
class BreakingObstacle : public ExplodeCounter {
public:
    static void DeclareMethods(engine::MethodSet<BreakingObstacle>& methods) {
        methods.Add("OnExplode", &BreakingObstacle::Break);
    }
    void Break() {
        ++explosions;
        std::vector<engine::Collider*> colliders;
        GetGameObject().GetComponentsInChildren(colliders, true);
        for (engine::Collider* c : colliders) c->SetEnabled(false);
    }
};

// A kickable prop, recording its kicks.
class KickRecorder : public engine::Component, public IKickable {
public:
    bool lethal = false;
    int kicks = 0;
    bool withPowerup = false;
    void SetLethal(bool value) override { lethal = value; }
    void PlayerKick(engine::Rigidbody&, bool powerupActive) override {
        ++kicks;
        withPowerup = powerupActive;
    }
};

struct OutsideBorders final : IStreetBorders {
    bool IsInside(float x, float) const override { return x > -5.0f && x < 5.0f; }
};

class RunnerRunEnd : public RunnerFixture {
protected:
    std::vector<bool> mCaptions;
    void SetUp() override {
        mTypes.Register<BreakingObstacle>("BreakingObstacle");
        mTypes.Register<KickRecorder>("KickRecorder");
    }
    void TearDown() override {
        ShieldController::OnConsume.RemoveAll(this);
        IStreetBorders::current = nullptr;
    }

    // A deadly box across the road, dist metres ahead of the runner.
    engine::GameObject& Obstacle(float dist, bool breaks = false) {
        const float z = mRunner->GetTransform().Position().z + dist;
        engine::GameObject& box = BuildBox("Obstacle", RocketController::kLayerDeadly, {0.0f, 1.0f, z}, {20.0f, 2.0f, 1.0f});
        if (breaks) box.AddComponent<BreakingObstacle>();
        return box;
    }

    // What the runner receives when it starts touching something of that layer and tag (with the
    // body's object when one is given).
    void Touch(int layer, const char* tag = "Untagged", engine::GameObject* bodyObject = nullptr) {
        engine::GameObject& other = mWorld.CreateObject("Touched");
        other.SetLayer(layer);
        other.SetTag(tag);
        engine::ContactPoint point;
        point.Normal = {0.0f, 0.0f, -1.0f};
        engine::Collision collision;
        collision.OtherObject = &other;
        collision.OtherBodyObject = bodyObject;
        collision.Contacts = std::span<const engine::ContactPoint>(&point, 1);
        mRunner->OnCollisionEnter(collision);
    }
};

TEST_F(RunnerRunEnd, ADeadlyHitWithoutProtectionKills) {
    Build();
    StartRunning();
    Obstacle(30.0f);
    ASSERT_TRUE(FramesUntil([&] { return mRunner->state == State::Dead; }, 120));
    EXPECT_EQ(mRunner->dieReason, GameEngine::DieReason::Damage);
    EXPECT_EQ(mGame->gameState, GameEngine::GameState::GameOver);
    EXPECT_EQ(mGame->dieReason, GameEngine::DieReason::Damage);
    EXPECT_TRUE(mRunner->isDead());
    EXPECT_TRUE(mBody->IsKinematic());
    EXPECT_FALSE(mBody->UseGravity());
    EXPECT_TRUE(mRunner->groundCollisionEnabled);
    EXPECT_TRUE(mLook->ragdollOn);
    EXPECT_TRUE(mLook->hatDisconnected);
    EXPECT_TRUE(mLook->passedOut);
    EXPECT_TRUE(mLook->dyingFace);
    EXPECT_GE(mCamera->bigShakes, 1);
    EXPECT_FALSE(mPelvis->IsKinematic());
    Frame();
    // Thrown back from the obstacle and up.
    EXPECT_GT(mPelvis->Velocity().y, 0.0f);
    EXPECT_LT(mPelvis->Velocity().z, 0.0f);
}

TEST_F(RunnerRunEnd, AShieldTakesTheFirstHitBlastsAheadAndThenCoolsDown) {
    Build(true);
    (void)ShieldController::OnConsume.Add(this, [this](ShieldController& s) { mCaptions.push_back(s.textEffect); });
    StartRunning();
    engine::GameObject& first = Obstacle(20.0f, true);
    engine::GameObject& nearby = Obstacle(30.0f, true);
    engine::GameObject& far = Obstacle(60.0f, true);
    ASSERT_TRUE(FramesUntil([&] { return !mCaptions.empty(); }, 120));
    EXPECT_EQ(mCaptions, std::vector<bool>{true});
    EXPECT_FALSE(mData->GetIsShieldActive());
    EXPECT_TRUE(mShield->cooldown);
    EXPECT_EQ(mRunner->state, State::Running);
    // The blast reaches layer-8 objects within 15 ahead, one every 0.01 s.
    Frames(5);
    EXPECT_EQ(first.GetComponent<BreakingObstacle>()->explosions, 1);
    EXPECT_EQ(nearby.GetComponent<BreakingObstacle>()->explosions, 1);
    EXPECT_EQ(far.GetComponent<BreakingObstacle>()->explosions, 0);

    // Within the cooldown a fatal touch is harmless; after it, it kills.
    Touch(RocketController::kLayerDeadly);
    EXPECT_EQ(mRunner->state, State::Running);
    EXPECT_EQ(mCaptions.size(), 1u);
    Frames(20);
    ASSERT_FALSE(mShield->isActive());
    Touch(0, RocketController::kTagChompa);
    EXPECT_EQ(mRunner->state, State::Dead);
}

TEST_F(RunnerRunEnd, ADeadlyKickableIsKickedDuringThePowerupAndAPlainOneAlways) {
    Build();
    StartRunning();
    engine::GameObject& prop = mWorld.CreateObject("Prop");
    KickRecorder* kick = prop.AddComponent<KickRecorder>();
    mRunner->StartPowerup();
    Touch(RocketController::kLayerDeadly, "Untagged", &prop);
    EXPECT_EQ(mRunner->state, State::Running);
    EXPECT_EQ(kick->kicks, 1);
    EXPECT_TRUE(kick->lethal);
    EXPECT_TRUE(kick->withPowerup);
    mPowerup->StopPowerup();
    Touch(10, "Untagged", &prop);
    EXPECT_EQ(kick->kicks, 2);
    EXPECT_FALSE(kick->withPowerup);
    // Ground and platforms are never hits; a rail shows the hit particles.
    Touch(RocketController::kLayerGround, "Untagged", &prop);
    Touch(RocketController::kLayerPlatform, "Untagged", &prop);
    EXPECT_EQ(kick->kicks, 2);
    Touch(RocketController::kLayerRail);
    EXPECT_EQ(mLook->hits, 1);
    // Unprotected, the same deadly kickable kills before any kick.
    Touch(RocketController::kLayerDeadly, "Untagged", &prop);
    EXPECT_EQ(mRunner->state, State::Dead);
    EXPECT_EQ(kick->kicks, 2);
}

TEST_F(RunnerRunEnd, ThePowerupAndTheBonusStretchMakeHitsHarmless) {
    Build();
    StartRunning();
    mRunner->StartPowerup();
    Touch(RocketController::kLayerDeadly);
    EXPECT_EQ(mRunner->state, State::Running);
    mRunner->cheat = false;
    mPowerup->StopPowerup();
    // The paint target: the bonus stretch, where nothing is fatal and no hole swallows.
    mGame->OnPaintTargetCompleted.Raise();
    EXPECT_EQ(mRunner->state, State::Completed);
    EXPECT_TRUE(mRunner->cheat);
    EXPECT_EQ(mGame->gameState, GameEngine::GameState::Bonus);
    EXPECT_EQ(mGame->dieReason, GameEngine::DieReason::Success);
    Touch(RocketController::kLayerDeadly);
    EXPECT_EQ(mRunner->state, State::Completed);
    engine::GameObject& holeObject = mWorld.CreateObject("Hole");
    Hole* hole = holeObject.AddComponent<Hole>();
    EXPECT_FALSE(mRunner->CanDrop(*hole));
    mGame->OnPaintTargetCompleted.Raise();
    EXPECT_EQ(mRunner->state, State::Completed);
}

TEST_F(RunnerRunEnd, TheBonusStretchSpeedsUpAndExtendsAPowerup) {
    Build();
    mRunner->nextSpeedIncrement = 1000000;
    StartRunning();
    Frames(120);
    mRunner->StartPowerup();
    Frames(60);
    const float left = mPowerup->timeLeft;
    mGame->OnPaintTargetCompleted.Raise();
    EXPECT_FLOAT_EQ(mPowerup->timeLeft, left + 10.0f);
    const float normal = mRunner->maxSpeedNormal;
    // The target climbs by 6 per second from the running speed up to 1.5 times it.
    Frames(600);
    EXPECT_NEAR(mRunner->speed(), 1.5f * normal, 0.02f * 1.5f * normal);
    EXPECT_NEAR(mRunner->timeCounterCompleted, 10.0f, 0.05f);
}

TEST_F(RunnerRunEnd, AHoleSwallowsTheRunnerTheShieldGoesWithoutCaptionAndThePowerupWithoutCooldown) {
    mRoadEnd = 60.0f;
    Build(true);
    BuildRoad(66.0f, 4000.0f);
    (void)ShieldController::OnConsume.Add(this, [this](ShieldController& s) { mCaptions.push_back(s.textEffect); });
    engine::GameObject& holeObject = BuildBox("Hole", 0, {0.0f, -1.0f, 63.0f}, {20.0f, 2.0f, 6.0f}, true);
    holeObject.AddComponent<Hole>();
    StartRunning();
    mRunner->StartPowerup();
    ASSERT_TRUE(FramesUntil([&] { return mRunner->state == State::Dropped; }, 300));
    EXPECT_EQ(mRunner->dieReason, GameEngine::DieReason::DropHole);
    EXPECT_EQ(mCaptions, std::vector<bool>{false});
    EXPECT_FALSE(mPowerup->isActive);
    EXPECT_FALSE(mPowerup->isCooldown());
    EXPECT_TRUE(mLook->dyingFace);
    // The run ends on the next frame.
    EXPECT_NE(mGame->gameState, GameEngine::GameState::GameOver);
    Frame();
    EXPECT_EQ(mGame->gameState, GameEngine::GameState::GameOver);
    EXPECT_EQ(mGame->dieReason, GameEngine::DieReason::DropHole);
    EXPECT_TRUE(mLook->ragdollOn);
    EXPECT_FALSE(mLook->hatDisconnected);
    Frames(20);
    EXPECT_TRUE(mLook->hatDisconnected);
    // A second hole does nothing while dropped.
    mRunner->OnDropHoleEnter();
    EXPECT_EQ(mRunner->state, State::Dropped);
    // Far below the street the ragdoll leaves the simulation.
    mPelvis->GetTransform().SetPosition({0.0f, -200.0f, 60.0f});
    Frames(2);
    EXPECT_TRUE(mLook->removedFromSimulation);
}

TEST_F(RunnerRunEnd, RestoreAfterAContinuePutsTheRunnerFiveAboveTheStreet) {
    struct Case {
        const char* Name;
        float X;
        float ExpectedX;
    };
    const Case cases[] = {{"inside the borders", 3.0f, 3.0f}, {"outside the borders", 8.0f, 0.0f}};
    OutsideBorders borders;
    IStreetBorders::current = &borders;
    Build();
    StartRunning();
    for (const Case& c : cases) {
        Touch(RocketController::kLayerDeadly);
        ASSERT_EQ(mRunner->state, State::Dead) << c.Name;
        mTouch->swipingUp = true;
        const glm::vec3 p = mRunner->GetTransform().Position();
        mRunner->GetTransform().SetPosition({c.X, p.y, p.z});
        mGame->ContinueGame();
        mRunner->Restore();
        const glm::vec3 restored = mRunner->GetTransform().Position();
        EXPECT_FLOAT_EQ(restored.x, c.ExpectedX) << c.Name;
        EXPECT_FLOAT_EQ(restored.y, 5.0f) << c.Name;
        EXPECT_FLOAT_EQ(restored.z, p.z) << c.Name;
        EXPECT_EQ(mRunner->state, State::Running) << c.Name;
        EXPECT_FALSE(mBody->IsKinematic()) << c.Name;
        EXPECT_TRUE(mBody->UseGravity()) << c.Name;
        EXPECT_FALSE(mTouch->swipingUp) << c.Name;
        EXPECT_FALSE(mLook->ragdollOn) << c.Name;
        EXPECT_FALSE(mLook->passedOut) << c.Name;
        EXPECT_FALSE(mLook->dyingFace) << c.Name;
        EXPECT_FALSE(mRunner->groundCollisionEnabled) << c.Name;
        // It falls back onto the street and runs on; its height freezes where the probe first
        // calls it grounded, within 0.5 of the street.
        ASSERT_TRUE(FramesUntil([&] { return mRunner->grounded; }, 120)) << c.Name;
        Frames(60);
        EXPECT_GE(mRunner->GetTransform().Position().y, -0.01f) << c.Name;
        EXPECT_LE(mRunner->GetTransform().Position().y, 0.5f) << c.Name;
        EXPECT_GT(mRunner->speed(), 0.9f * mRunner->maxSpeedNormal) << c.Name;
    }
}

} // namespace
} // namespace runtest
