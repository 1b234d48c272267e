#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorParameter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// If/IfNot test a bool or trigger; Greater/Less compare a float or int with the threshold;
// Equals/NotEqual compare an int with the threshold rounded to the nearest whole number.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int Parameter = -1;
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    float Threshold = 0.0f;
};

// A move from one state (or from any state) to another once every condition holds. With an exit
// time the conditions are also checked only once the source state's normalised time reaches it
// (a looping source: each time a pass crosses it, for exit times below 1). Duration is the blend
// in seconds of state time; Offset the normalised time the target state starts at.
struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int From = kAnyState;
    int To = -1;
    std::vector<AnimatorCondition> Conditions;
    std::optional<float> ExitTime;
    float Duration = 0.0f;
    float Offset = 0.0f;
    // Only for transitions from any state: may it restart the state it would enter?
    bool CanTransitionToSelf = false;
};

// A named state playing one clip (or none: it then holds the rest pose for a second per pass).
struct AnimatorState {
    std::string Name;
    int Clip = -1;
    float Speed = 1.0f;
    // A method called by name on the animated object's components each time the state is entered;
    // empty for none.
    std::string EnterMessage;
};

// Per bone: which channels any clip of the controller animates, so the others keep their own values.
enum AnimatedChannel : uint8_t {
    kChannelPosition = 1u << 0,
    kChannelRotation = 1u << 1,
    kChannelScale = 1u << 2,
};

// The immutable description of a state machine: parameters, clips, states and transitions, plus
// the list of bone paths its clips animate. Built by a loader (Add..., then Finish) and shared by
// the playback of one animator. Names are looked up linearly: controllers are small.
class AnimatorController {
public:
    // Each returns the new index, or -1 (and changes nothing) for a duplicate or empty name.
    int AddParameter(AnimatorParameter parameter);
    int AddClip(AnimationClip clip);
    int AddState(AnimatorState state);
    // false for a transition naming a missing state. A transition without conditions and without
    // exit time would fire every frame; it gets exit time 1.
    [[nodiscard]] bool AddTransition(AnimatorTransition transition);
    void SetDefaultState(int state) { mDefaultState = state; }

    // Finishes the clips and numbers bones and events. The default state falls back to the first.
    void Finish();

    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    const std::vector<AnimatorParameter>& Parameters() const { return mParameters; }
    const std::vector<AnimatorState>& States() const { return mStates; }
    const std::vector<AnimationClip>& Clips() const { return mClips; }
    const AnimationClip* ClipOf(int state) const;
    // State length in seconds at speed 1 (a state without clip lasts 1 s).
    float StateLength(int state) const;
    int DefaultState() const { return mDefaultState; }
    // Transitions from any state first, in authored order, then from the state, in authored order.
    const std::vector<AnimatorTransition>& AnyStateTransitions() const { return mAnyTransitions; }
    const std::vector<AnimatorTransition>& TransitionsFrom(int state) const;

    const std::vector<std::string>& BonePaths() const { return mBonePaths; }
    const std::vector<uint8_t>& BoneChannels() const { return mBoneChannels; }
    int EventCount() const { return mEventCount; }
    // The most events any single clip has; playback sizes its buffers from it.
    int MaxEventsPerClip() const { return mMaxEventsPerClip; }

private:
    std::vector<AnimatorParameter> mParameters;
    std::vector<AnimationClip> mClips;
    std::vector<AnimatorState> mStates;
    std::vector<AnimatorTransition> mAnyTransitions;
    std::vector<std::vector<AnimatorTransition>> mStateTransitions; // per state
    std::vector<std::string> mBonePaths;
    std::vector<uint8_t> mBoneChannels;
    int mDefaultState = 0;
    int mEventCount = 0;
    int mMaxEventsPerClip = 0;
};

} // namespace engine
