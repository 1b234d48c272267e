#pragma once

// A small runner-like controller built in code, shared by the playback tests:
//   parameters Jump (bool), Dead (trigger), Count (int), Blend (float);
//   states Run (1 s loop: "Body" x 0 → 1, events Begin at 0 and Step at 0.5), Jump (0.5 s one-shot:
//   "Body" y 0 → 2, "Head" rotation), Death (1 s one-shot, no tracks), Idle (no clip);
//   Run → Jump on Jump, Jump → Run on !Jump after the clip ends, any → Death on Dead,
//   Death → Idle at its end, Idle → Run when Count > 2.

#include "engine/anim/AnimatorController.h"

#include <gtest/gtest.h>

#include <memory>

namespace animtest {

struct Bones {
    static constexpr int kBody = 0;
    static constexpr int kHead = 1;
};

inline engine::AnimationKey Key(float time, glm::vec3 value) { return engine::AnimationKey{time, value}; }

inline std::unique_ptr<engine::AnimatorController> MakeRunnerController(float jumpBlend = 0.0f) {
    using namespace engine;
    auto controller = std::make_unique<AnimatorController>();
    controller->AddParameter({"Jump", AnimatorParameterType::Bool});
    controller->AddParameter({"Dead", AnimatorParameterType::Trigger});
    controller->AddParameter({"Count", AnimatorParameterType::Int});
    controller->AddParameter({"Blend", AnimatorParameterType::Float, 0.5f});

    AnimationClip run("Run", 1.0f, true);
    run.AddTrack({"Body", TrackProperty::Position, KeyInterpolation::Linear, {Key(0, {0, 0, 0}), Key(1, {1, 0, 0})}});
    run.AddEvent({0.0f, "Begin"});
    run.AddEvent({0.5f, "Step"});
    AnimationClip jump("Jump", 0.5f, false);
    jump.AddTrack({"Body", TrackProperty::Position, KeyInterpolation::Linear, {Key(0, {0, 0, 0}), Key(0.5f, {0, 2, 0})}});
    jump.AddTrack({"Head", TrackProperty::Rotation, KeyInterpolation::Linear, {Key(0, {0, 0, 0}), Key(0.5f, {0, 90, 0})}});
    AnimationClip death("Death", 1.0f, false);
    const int runClip = controller->AddClip(std::move(run));
    const int jumpClip = controller->AddClip(std::move(jump));
    const int deathClip = controller->AddClip(std::move(death));

    const int runState = controller->AddState({"Run", runClip});
    const int jumpState = controller->AddState({"Jump", jumpClip});
    const int deathState = controller->AddState({"Death", deathClip, 1.0f, "OnDeathEnter"});
    const int idleState = controller->AddState({"Idle"});

    AnimatorTransition toJump{runState, jumpState, {{0, AnimatorConditionMode::If}}};
    toJump.Duration = jumpBlend;
    EXPECT_TRUE(controller->AddTransition(toJump));
    AnimatorTransition backToRun{jumpState, runState, {{0, AnimatorConditionMode::IfNot}}};
    backToRun.ExitTime = 1.0f;
    EXPECT_TRUE(controller->AddTransition(backToRun));
    EXPECT_TRUE(controller->AddTransition({AnimatorTransition::kAnyState, deathState, {{1, AnimatorConditionMode::If}}}));
    EXPECT_TRUE(controller->AddTransition({deathState, idleState, {}}));
    EXPECT_TRUE(controller->AddTransition({idleState, runState, {{2, AnimatorConditionMode::Greater, 2.0f}}}));
    controller->SetDefaultState(runState);
    controller->Finish();
    return controller;
}

} // namespace animtest
