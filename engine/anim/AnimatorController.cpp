/*
 * Assembles a state machine from parts that refer to each other by index, and answers lookups on
 * it. Indices are checked against what has been added so far, so clips must precede the states
 * that play them, and parameters and states must precede transitions. Finish then completes the
 * clips and gives their tracks and events numbers that hold across the whole controller.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace engine {

namespace {

// TransitionsFrom returns a reference, so an invalid state needs an empty list that outlives the
// call.
const std::vector<AnimatorTransition> kNoTransitions;

uint8_t ChannelOf(TrackProperty property) {
    switch (property) {
    case TrackProperty::Position: return kChannelPosition;
    case TrackProperty::Rotation: return kChannelRotation;
    case TrackProperty::Scale:
    default: return kChannelScale;
    }
}

} // namespace

int AnimatorController::AddParameter(AnimatorParameter parameter) {
    if (parameter.Name.empty() || FindParameter(parameter.Name) >= 0) return -1;
    mParameters.push_back(std::move(parameter));
    return static_cast<int>(mParameters.size()) - 1;
}

int AnimatorController::AddClip(AnimationClip clip) {
    mClips.push_back(std::move(clip));
    return static_cast<int>(mClips.size()) - 1;
}

int AnimatorController::AddState(AnimatorState state) {
    if (state.Name.empty() || FindState(state.Name) >= 0) return -1;
    // A clip index beyond the clips added so far quietly becomes "no clip"; the state is still
    // added.
    if (state.Clip >= static_cast<int>(mClips.size())) state.Clip = -1;
    mStates.push_back(std::move(state));
    // Keeps the transition lists parallel to mStates, so a state's index also finds its list.
    mStateTransitions.emplace_back();
    return static_cast<int>(mStates.size()) - 1;
}

bool AnimatorController::AddTransition(AnimatorTransition transition) {
    const int stateCount = static_cast<int>(mStates.size());
    if (transition.To < 0 || transition.To >= stateCount) return false;
    if (transition.From != AnimatorTransition::kAnyState && (transition.From < 0 || transition.From >= stateCount)) {
        return false;
    }
    const int parameterCount = static_cast<int>(mParameters.size());
    // Playback uses these indices without checking them again, so a bad one has to be refused
    // here.
    for (const AnimatorCondition& condition : transition.Conditions) {
        if (condition.Parameter < 0 || condition.Parameter >= parameterCount) return false;
    }
    if (transition.Conditions.empty() && !transition.ExitTime) transition.ExitTime = 1.0f;
    // With 0 as the first argument, max turns a NaN duration into 0 as well as a negative one.
    transition.Duration = std::max(0.0f, transition.Duration);
    if (transition.From == AnimatorTransition::kAnyState) {
        mAnyTransitions.push_back(std::move(transition));
    } else {
        mStateTransitions[static_cast<size_t>(transition.From)].push_back(std::move(transition));
    }
    return true;
}

void AnimatorController::Finish() {
    if (mDefaultState < 0 || mDefaultState >= static_cast<int>(mStates.size())) mDefaultState = 0;
    mBonePaths.clear();
    mBoneChannels.clear();
    mEventCount = 0;
    mMaxEventsPerClip = 0;
    for (AnimationClip& clip : mClips) {
        // Must come first: it removes tracks without keys, which would otherwise register bones
        // that nothing animates, and it sorts the events numbered below.
        clip.Finish();
        for (AnimationTrack& track : clip.mTracks) {
            // Clips share one entry per path. If one clip moves "Body" and another rotates it,
            // both tracks get the same Binding and the mask holds both channels.
            auto found = std::find(mBonePaths.begin(), mBonePaths.end(), track.Path);
            if (found == mBonePaths.end()) {
                mBonePaths.push_back(track.Path);
                mBoneChannels.push_back(0);
                found = mBonePaths.end() - 1;
            }
            track.Binding = static_cast<int>(found - mBonePaths.begin());
            mBoneChannels[static_cast<size_t>(track.Binding)] |= ChannelOf(track.Property);
        }
        // Numbering runs on across clips: with 2 events in the first clip and 3 in the second,
        // they get 0 to 1 and 2 to 4.
        for (AnimationEvent& event : clip.mEvents) event.Index = mEventCount++;
        mMaxEventsPerClip = std::max(mMaxEventsPerClip, static_cast<int>(clip.Events().size()));
    }
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < mParameters.size(); ++i) {
        if (mParameters[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < mStates.size(); ++i) {
        if (mStates[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

// Null stands for both an invalid state and a state without a clip. The pointer leads into mClips,
// so a later AddClip can invalidate it.
const AnimationClip* AnimatorController::ClipOf(int state) const {
    if (state < 0 || state >= static_cast<int>(mStates.size())) return nullptr;
    const int clip = mStates[static_cast<size_t>(state)].Clip;
    return clip < 0 ? nullptr : &mClips[static_cast<size_t>(clip)];
}

float AnimatorController::StateLength(int state) const {
    const AnimationClip* clip = ClipOf(state);
    return clip != nullptr ? clip->Duration() : 1.0f;
}

const std::vector<AnimatorTransition>& AnimatorController::TransitionsFrom(int state) const {
    if (state < 0 || state >= static_cast<int>(mStateTransitions.size())) return kNoTransitions;
    return mStateTransitions[static_cast<size_t>(state)];
}

} // namespace engine
