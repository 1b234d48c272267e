/*
 * Runs a controller's state machine over time and produces bone poses. Callers set parameters or
 * request a state; Update then moves the clocks, gathers entered states and fired events, and
 * either carries on a blend or looks for one transition, before it evaluates the pose. The current
 * slot is the state being played or blended in, the previous slot the one being blended out. The
 * controller must be finished beforehand, because the buffers here are sized from its bones,
 * parameters and events.
 */
#include "engine/anim/AnimatorPlayback.h"

#include "engine/math/Mathf.h"
#include "engine/math/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Lets CurrentStateName return a reference even when no state is active.
const std::string kNoStateName;

} // namespace

AnimatorPlayback::AnimatorPlayback(const AnimatorController& controller) : mController(controller) {
    const size_t bones = controller.BonePaths().size();
    mRest.assign(bones, BonePose{});
    mPose.assign(bones, BonePose{});
    mBlendScratch.assign(bones, BonePose{});
    mPoseChannels.assign(bones, 0);
    mValues.resize(controller.Parameters().size());
    // One entry per transition and per Play between two updates is the most that can pile up in
    // practice; the cap only guards against a caller playing states in a loop.
    const size_t entries = controller.States().size() + 8;
    // Twice the pending size, since one update can report states queued before it and then the one
    // its own transition enters.
    mEntered.reserve(entries * 2);
    mEnteredPending.reserve(entries);
    const size_t passes = kMaxEventPassesPerUpdate + 1;
    // The factor 2 is for a blend, in which two clips can fire events in the same update. Advance
    // drops events beyond the capacity, so the list does not reallocate.
    mFired.reserve(static_cast<size_t>(controller.MaxEventsPerClip()) * passes * 2 + 1);
    Reset();
}

// Restores the parameter defaults and enters the default state at its start. Rest poses are kept,
// and the evaluated pose stays as it was until the next Update.
void AnimatorPlayback::Reset() {
    const std::vector<AnimatorParameter>& parameters = mController.Parameters();
    for (size_t i = 0; i < parameters.size(); ++i) {
        mValues[i].Float = parameters[i].DefaultFloat;
        mValues[i].Int = parameters[i].DefaultInt;
        mValues[i].Bool = parameters[i].DefaultBool;
    }
    mPrevious = Slot{};
    // Has to be saved before mCurrent is cleared, so that the next evaluation can still mark the
    // channels the old state animated.
    mReleased = mCurrent;
    mCurrent = Slot{};
    mEnteredPending.clear();
    if (!mController.States().empty()) Enter(mController.DefaultState(), 0.0f);
}

// A name that exists with another type counts as not found, so the result fits the setter of the
// requested type.
int AnimatorPlayback::Find(std::string_view name, AnimatorParameterType type) const {
    const int index = mController.FindParameter(name);
    return IsValid(index, type) ? index : -1;
}

bool AnimatorPlayback::IsValid(int parameter, AnimatorParameterType type) const {
    if (parameter < 0 || parameter >= static_cast<int>(mValues.size())) return false;
    return mController.Parameters()[static_cast<size_t>(parameter)].Type == type;
}

bool AnimatorPlayback::SetFloat(int parameter, float value) {
    if (!IsValid(parameter, AnimatorParameterType::Float)) return false;
    mValues[static_cast<size_t>(parameter)].Float = value;
    return true;
}

bool AnimatorPlayback::SetInteger(int parameter, int value) {
    if (!IsValid(parameter, AnimatorParameterType::Int)) return false;
    mValues[static_cast<size_t>(parameter)].Int = value;
    return true;
}

bool AnimatorPlayback::SetBool(int parameter, bool value) {
    if (!IsValid(parameter, AnimatorParameterType::Bool)) return false;
    mValues[static_cast<size_t>(parameter)].Bool = value;
    return true;
}

// The trigger stays raised until a transition that names it starts, or until ResetTrigger or
// Reset. One set during a blend therefore waits, as transitions are not tested then.
bool AnimatorPlayback::SetTrigger(int parameter) {
    if (!IsValid(parameter, AnimatorParameterType::Trigger)) return false;
    mValues[static_cast<size_t>(parameter)].Bool = true;
    return true;
}

bool AnimatorPlayback::ResetTrigger(int parameter) {
    if (!IsValid(parameter, AnimatorParameterType::Trigger)) return false;
    mValues[static_cast<size_t>(parameter)].Bool = false;
    return true;
}

float AnimatorPlayback::GetFloat(int parameter) const {
    return IsValid(parameter, AnimatorParameterType::Float) ? mValues[static_cast<size_t>(parameter)].Float : 0.0f;
}

int AnimatorPlayback::GetInteger(int parameter) const {
    return IsValid(parameter, AnimatorParameterType::Int) ? mValues[static_cast<size_t>(parameter)].Int : 0;
}

// Also reads triggers: true means raised and not yet used.
bool AnimatorPlayback::GetBool(int parameter) const {
    if (IsValid(parameter, AnimatorParameterType::Bool) || IsValid(parameter, AnimatorParameterType::Trigger)) {
        return mValues[static_cast<size_t>(parameter)].Bool;
    }
    return false;
}

// Cuts to the state without a blend. The pose and the list of entered states follow on the next
// Update, which also advances the new state by its step.
bool AnimatorPlayback::Play(int state, float normalizedTime) {
    if (state < 0 || state >= static_cast<int>(mController.States().size())) return false;
    if (!IsInTransition()) mReleased = mCurrent;
    mPrevious = Slot{};
    Enter(state, normalizedTime);
    return true;
}

bool AnimatorPlayback::CrossFade(int state, float durationSeconds, float normalizedTime) {
    if (state < 0 || state >= static_cast<int>(mController.States().size())) return false;
    // Written as a negated comparison so that NaN also leads to a plain cut. Without a current
    // state there is nothing to fade from.
    if (!(durationSeconds > 0.0f) || mCurrent.State < 0) return Play(state, normalizedTime);
    // The copy keeps its own time, so the state being left goes on playing while it fades. A fade
    // requested during a blend starts from the current state alone.
    mPrevious = mCurrent;
    mBlendElapsed = 0.0f;
    mBlendDuration = durationSeconds;
    Enter(state, normalizedTime);
    return true;
}

// Converts the normalised start to seconds of state time: 0.5 in a 2 s clip becomes 1.0. The state
// is also queued for reporting; if the queue is full it is entered all the same, just not
// reported.
void AnimatorPlayback::Enter(int state, float normalizedTime) {
    const float start = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    mCurrent.State = state;
    mCurrent.Time = static_cast<double>(start) * mController.StateLength(state);
    if (mEnteredPending.size() < mEnteredPending.capacity()) mEnteredPending.push_back(state);
}

void AnimatorPlayback::PushEntered(int state) {
    if (mEntered.size() < mEntered.capacity()) mEntered.push_back(state);
}

// Rebuilds the entered and fired lists, so callers must read them before the next call. With no
// current state it stops after the reports and leaves the pose alone.
void AnimatorPlayback::Update(float deltaSeconds) {
    mEntered.clear();
    mFired.clear();
    for (int state : mEnteredPending) PushEntered(state);
    mEnteredPending.clear();
    if (mCurrent.State < 0) return;
    if (!std::isfinite(deltaSeconds)) deltaSeconds = 0.0f;

    // Taken before the clock moves, because a looping state's exit time is tested by whether this
    // step crossed it.
    const double previousNormalized = Normalized(mCurrent);
    Advance(mCurrent, deltaSeconds);
    // Transitions are tested only outside a blend. The update that completes a blend does not test
    // them either; the next one does.
    if (IsInTransition()) {
        Advance(mPrevious, deltaSeconds);
        // Blend time ignores the states' speeds, and the absolute value lets a blend finish even
        // when time runs backwards.
        mBlendElapsed += std::fabs(deltaSeconds);
        if (mBlendElapsed >= mBlendDuration) mPrevious = Slot{};
    } else if (TryTransitions(previousNormalized)) {
        // The state entered by a transition is reported at once, not on the next update.
        for (int state : mEnteredPending) PushEntered(state);
        mEnteredPending.clear();
    }
    EvaluatePose();
}

// Moves one slot's clock and collects the events passed on the way. The time is left unwrapped, so
// it keeps counting passes of a loop. A step that stands still or goes backwards fires nothing.
void AnimatorPlayback::Advance(Slot& slot, float deltaSeconds) {
    const AnimatorState& state = mController.States()[static_cast<size_t>(slot.State)];
    const double from = slot.Time;
    slot.Time += static_cast<double>(deltaSeconds) * state.Speed;
    const AnimationClip* clip = mController.ClipOf(slot.State);
    if (clip == nullptr || !(slot.Time > from)) return;
    // The window includes its start but not its end: an event exactly at slot.Time fires on the
    // next forward step, not on both. The stored pointers lead into the controller's clip, not to
    // copies.
    clip->ForEachEvent(from, slot.Time, kMaxEventPassesPerUpdate, [this](const AnimationEvent& event) {
        if (mFired.size() < mFired.capacity()) mFired.push_back(&event);
    });
}

// Not wrapped: 2.25 is a quarter into the third pass. The length cannot be zero, as clips have a
// minimum duration and a state without one counts as 1 s.
double AnimatorPlayback::Normalized(const Slot& slot) const {
    if (slot.State < 0) return 0.0;
    return slot.Time / mController.StateLength(slot.State);
}

// All conditions must hold, so an empty list passes and the exit time alone decides.
bool AnimatorPlayback::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& condition : transition.Conditions) {
        const ParameterValue& value = mValues[static_cast<size_t>(condition.Parameter)];
        const AnimatorParameterType type = mController.Parameters()[static_cast<size_t>(condition.Parameter)].Type;
        const float number = type == AnimatorParameterType::Int ? static_cast<float>(value.Int) : value.Float;
        bool holds = false;
        switch (condition.Mode) {
        case AnimatorConditionMode::If: holds = value.Bool; break;
        case AnimatorConditionMode::IfNot: holds = !value.Bool; break;
        case AnimatorConditionMode::Greater: holds = number > condition.Threshold; break;
        case AnimatorConditionMode::Less: holds = number < condition.Threshold; break;
        case AnimatorConditionMode::Equals: holds = value.Int == Mathf::RoundToInt(condition.Threshold); break;
        case AnimatorConditionMode::NotEqual: holds = value.Int != Mathf::RoundToInt(condition.Threshold); break;
        }
        if (!holds) return false;
    }
    return true;
}

bool AnimatorPlayback::ExitTimeReached(const AnimatorTransition& transition, double previousNormalized,
                                       double normalized) const {
    if (!transition.ExitTime) return true;
    const double exitTime = *transition.ExitTime;
    const AnimationClip* clip = mController.ClipOf(mCurrent.State);
    // A loop must cross the exit time within this step. With exit time 0.75, going from 1.7 to 1.8
    // takes the floor from 0 to 1 and counts; going from 1.8 to 1.9 does not, so conditions met by
    // then wait for 2.75.
    if (clip != nullptr && clip->IsLooping() && exitTime < 1.0) {
        // Crossed exitTime, 1 + exitTime, 2 + exitTime... during this step.
        return std::floor(normalized - exitTime) > std::floor(previousNormalized - exitTime);
    }
    // One-shot clips, states without a clip and exit times of 1 or more stay ready once the time
    // is reached, so conditions may come true later.
    return normalized >= exitTime;
}

// Starts at most one transition per update: the first match wins, with those from any state ahead
// of the state's own. Triggers of transitions that lose stay raised.
bool AnimatorPlayback::TryTransitions(double previousNormalized) {
    const double normalized = Normalized(mCurrent);
    for (const AnimatorTransition& transition : mController.AnyStateTransitions()) {
        // Without this, a condition that stays true would restart the state it has just led to.
        if (transition.To == mCurrent.State && !transition.CanTransitionToSelf) continue;
        if (!ExitTimeReached(transition, previousNormalized, normalized) || !ConditionsHold(transition)) continue;
        StartTransition(transition);
        return true;
    }
    for (const AnimatorTransition& transition : mController.TransitionsFrom(mCurrent.State)) {
        if (!ExitTimeReached(transition, previousNormalized, normalized) || !ConditionsHold(transition)) continue;
        StartTransition(transition);
        return true;
    }
    return false;
}

void AnimatorPlayback::StartTransition(const AnimatorTransition& transition) {
    // Consumes only the triggers this transition names; other raised triggers remain for later
    // ones.
    for (const AnimatorCondition& condition : transition.Conditions) {
        if (mController.Parameters()[static_cast<size_t>(condition.Parameter)].Type == AnimatorParameterType::Trigger) {
            mValues[static_cast<size_t>(condition.Parameter)].Bool = false;
        }
    }
    if (transition.Duration > 0.0f) {
        mPrevious = mCurrent;
        mBlendElapsed = 0.0f;
        mBlendDuration = transition.Duration;
    } else {
        // A cut never samples the old state again, so it is kept for one evaluation that marks its
        // channels.
        mReleased = mCurrent;
        mPrevious = Slot{};
    }
    Enter(transition.To, transition.Offset);
}

// During a blend this is the state being entered, and NormalizedTime refers to the same one.
const std::string& AnimatorPlayback::CurrentStateName() const {
    if (mCurrent.State < 0) return kNoStateName;
    return mController.States()[static_cast<size_t>(mCurrent.State)].Name;
}

float AnimatorPlayback::NormalizedTime() const { return static_cast<float>(Normalized(mCurrent)); }

// Share of the current state in the pose: 0.1 s into a 0.4 s blend gives 0.25. Outside a blend it
// is 1.
float AnimatorPlayback::TransitionWeight() const {
    if (!IsInTransition() || !(mBlendDuration > 0.0f)) return 1.0f;
    return Mathf::Clamp01(mBlendElapsed / mBlendDuration);
}

void AnimatorPlayback::SetRestPose(int bone, const BonePose& pose) {
    if (bone < 0 || bone >= static_cast<int>(mRest.size())) return;
    mRest[static_cast<size_t>(bone)] = pose;
    // Also written to the pose, so a read before the first Update already gives the rest values.
    mPose[static_cast<size_t>(bone)] = pose;
}

// Starts from the full rest pose, so channels the clip does not animate, or all of them without a
// clip, hold rest values. Marks are added to mPoseChannels, which is why EvaluatePose clears it
// first and can gather several states in it.
void AnimatorPlayback::Sample(const Slot& slot, std::vector<BonePose>& out) {
    std::copy(mRest.begin(), mRest.end(), out.begin());
    const AnimationClip* clip = mController.ClipOf(slot.State);
    if (clip == nullptr) return;
    const float t = clip->ClipTime(slot.Time);
    for (const AnimationTrack& track : clip->Tracks()) {
        if (track.Binding < 0) continue;
        BonePose& bone = out[static_cast<size_t>(track.Binding)];
        const glm::vec3 value = clip->Sample(track, t);
        uint8_t& channels = mPoseChannels[static_cast<size_t>(track.Binding)];
        switch (track.Property) {
        case TrackProperty::Position:
            bone.Position = value;
            channels |= kChannelPosition;
            break;
        case TrackProperty::Rotation:
            // Tracks hold Euler degrees, but poses are blended as rotations, so the conversion
            // happens after the keys are interpolated.
            bone.Rotation = VectorMath::Euler(value);
            channels |= kChannelRotation;
            break;
        case TrackProperty::Scale:
            bone.Scale = value;
            channels |= kChannelScale;
            break;
        }
    }
}

void AnimatorPlayback::EvaluatePose() {
    std::fill(mPoseChannels.begin(), mPoseChannels.end(), uint8_t{0});
    if (mReleased.State >= 0) {
        // Only its channels matter: their values come from the rest pose below.
        Sample(mReleased, mBlendScratch);
        // Cleared so that the marks last for one evaluation. The scratch buffer is then free for
        // the blend below.
        mReleased = Slot{};
    }
    Sample(mCurrent, mPose);
    if (!IsInTransition()) return;
    Sample(mPrevious, mBlendScratch);
    const float weight = TransitionWeight();
    // The pose already holds the incoming state and is blended in place: weight 0 gives the old
    // state, 1 the new one. A position going from 2 to 6 is at 3 for weight 0.25. A channel only
    // one state animates blends with its rest value.
    for (size_t i = 0; i < mPose.size(); ++i) {
        const BonePose& from = mBlendScratch[i];
        BonePose& to = mPose[i];
        to.Position = from.Position + (to.Position - from.Position) * weight;
        to.Scale = from.Scale + (to.Scale - from.Scale) * weight;
        to.Rotation = VectorMath::Slerp(from.Rotation, to.Rotation, weight);
    }
}

} // namespace engine
