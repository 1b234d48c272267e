#pragma once

#include "engine/anim/AnimatorController.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The local pose of one bone.
struct BonePose {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{1.0f};
};

// One animator's running state machine over a controller it does not own: parameter values, the
// current state and its time, the blend of a running transition, and the pose of every bone the
// controller animates. It knows nothing of objects: its owner feeds it scaled frame time, gives it
// each bone's rest pose, applies Pose() and makes the calls listed in EnteredStates() and
// FiredEvents(). Every buffer is sized at construction, so Update never allocates.
class AnimatorPlayback {
public:
    // Passes a huge step may report events for (a looping clip); the latest passes win.
    static constexpr int kMaxEventPassesPerUpdate = 4;

    explicit AnimatorPlayback(const AnimatorController& controller);

    const AnimatorController& Controller() const { return mController; }

    // Parameters by index (from Controller().FindParameter) or by name. A wrong name or type
    // answers false (setters) or the type's zero value (getters) and changes nothing.
    [[nodiscard]] bool SetFloat(int parameter, float value);
    [[nodiscard]] bool SetInteger(int parameter, int value);
    [[nodiscard]] bool SetBool(int parameter, bool value);
    [[nodiscard]] bool SetTrigger(int parameter);
    [[nodiscard]] bool ResetTrigger(int parameter);
    float GetFloat(int parameter) const;
    int GetInteger(int parameter) const;
    // Bools and triggers.
    bool GetBool(int parameter) const;
    [[nodiscard]] bool SetFloat(std::string_view name, float value) { return SetFloat(Find(name, AnimatorParameterType::Float), value); }
    [[nodiscard]] bool SetInteger(std::string_view name, int value) { return SetInteger(Find(name, AnimatorParameterType::Int), value); }
    [[nodiscard]] bool SetBool(std::string_view name, bool value) { return SetBool(Find(name, AnimatorParameterType::Bool), value); }
    [[nodiscard]] bool SetTrigger(std::string_view name) { return SetTrigger(Find(name, AnimatorParameterType::Trigger)); }
    [[nodiscard]] bool ResetTrigger(std::string_view name) { return ResetTrigger(Find(name, AnimatorParameterType::Trigger)); }
    // The parameter of that name if it has that type, else -1.
    int Find(std::string_view name, AnimatorParameterType type) const;

    // Back to the default state at time 0 with every parameter at its default; the default state's
    // entry is reported by the next Update.
    void Reset();
    // Jumps to a state (no blend), its normalised time set; false for an unknown state. Reported
    // as entered by the next Update, which also advances it.
    [[nodiscard]] bool Play(int state, float normalizedTime = 0.0f);
    [[nodiscard]] bool Play(std::string_view state, float normalizedTime = 0.0f) { return Play(mController.FindState(state), normalizedTime); }
    // Starts a blend of duration seconds into the state; false for an unknown state.
    [[nodiscard]] bool CrossFade(int state, float durationSeconds, float normalizedTime = 0.0f);

    // Advances by deltaSeconds of state time (already scaled by the animator's speed; a negative
    // or zero step fires no events), takes at most one transition, then evaluates the pose.
    void Update(float deltaSeconds);

    int CurrentState() const { return mCurrent.State; }
    const std::string& CurrentStateName() const;
    // Passes through the current state: 0.5 halfway through the first, 2.25 a quarter into the third.
    float NormalizedTime() const;
    bool IsInTransition() const { return mPrevious.State >= 0; }
    // The state being blended out, or -1.
    int PreviousState() const { return mPrevious.State; }
    // 0 at the start of a blend to 1 at its end (1 when not blending).
    float TransitionWeight() const;

    // Rest poses of the controller's bones (Controller().BonePaths() order); channels no clip of the
    // running states animates come from here.
    void SetRestPose(int bone, const BonePose& pose);
    const std::vector<BonePose>& Pose() const { return mPose; }
    // Per bone, the AnimatedChannel bits the running states (the current one, and the one being
    // blended out) animate. Only these should be written: other channels belong to whatever else
    // moves the bone (tweens, scripts), and a channel that only the outgoing state animated blends
    // back to the rest pose and is then left alone.
    const std::vector<uint8_t>& PoseChannels() const { return mPoseChannels; }

    // Filled by Update (and kept until the next one): states entered and events passed, in order.
    const std::vector<int>& EnteredStates() const { return mEntered; }
    const std::vector<const AnimationEvent*>& FiredEvents() const { return mFired; }

private:
    struct Slot {
        int State = -1;
        double Time = 0.0; // seconds of state time since it was entered (plus the start offset)
    };
    struct ParameterValue {
        float Float = 0.0f;
        int Int = 0;
        bool Bool = false;
    };

    bool IsValid(int parameter, AnimatorParameterType type) const;
    // Advances a slot; reports the events of the window.
    void Advance(Slot& slot, float deltaSeconds);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    bool ExitTimeReached(const AnimatorTransition& transition, double previousNormalized, double normalized) const;
    bool TryTransitions(double previousNormalized);
    void StartTransition(const AnimatorTransition& transition);
    void Enter(int state, float normalizedTime);
    // Writes the slot's pose into out and ORs its channels into mPoseChannels.
    void Sample(const Slot& slot, std::vector<BonePose>& out);
    void EvaluatePose();
    double Normalized(const Slot& slot) const;
    void PushEntered(int state);

    const AnimatorController& mController;
    std::vector<ParameterValue> mValues;
    Slot mCurrent;
    Slot mPrevious;
    // The state an instant change (a transition without blend, or Play) left during this update:
    // its channels are written once more, at the rest pose, as at the end of a blend.
    Slot mReleased;
    float mBlendElapsed = 0.0f;
    float mBlendDuration = 0.0f;
    std::vector<BonePose> mRest;
    std::vector<BonePose> mPose;
    std::vector<BonePose> mBlendScratch;
    std::vector<uint8_t> mPoseChannels;
    std::vector<int> mEntered;
    std::vector<int> mEnteredPending; // from Play/Reset between updates
    std::vector<const AnimationEvent*> mFired;
};

} // namespace engine
