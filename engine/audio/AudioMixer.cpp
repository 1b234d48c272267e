/*
 * Keeps a current volume for each mixer group and moves them all toward the volumes of a chosen
 * snapshot. Configure turns the parsed layout into index-based tables, TransitionTo records where
 * each group starts and ends, and Update blends between the two as time passes. Readers take the
 * blended value, alone or multiplied up the parent chain. Ids are plain indices into these tables,
 * so after Configure an earlier id refers to whatever the new layout has at that place.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

const std::string kEmpty;

// NaN and infinities become full volume; finite values are cut to the range, so 1.7 gives 1 and
// -0.2 gives 0.
float ClampVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f; }

} // namespace

AudioMixer::AudioMixer() { mGroups.push_back({kMasterGroup, -1, 1.0f, 1.0f, 1.0f}); }

void AudioMixer::Configure(const MixerConfig& config) {
    mGroups.clear();
    mSnapshots.clear();
    mTarget = {};
    mElapsed = mDuration = 0.0;
    for (const MixerConfig::Group& group : config.Groups) {
        if (FindGroup(group.Name).IsValid()) {
            LogWarning("Audio mixer: group " + group.Name + " is listed twice");
            continue;
        }
        GroupState state{group.Name, -1, 1.0f, 1.0f, 1.0f};
        if (!group.Parent.empty()) {
            // The parent is looked up before the group itself is added, so a parent has a smaller
            // index than its child. A group that names itself or a later group counts as having an
            // unknown parent and ends up at the top level.
            state.Parent = FindGroup(group.Parent).Value;
            if (state.Parent < 0) LogWarning("Audio mixer: group " + group.Name + " names an unknown parent " + group.Parent);
        }
        mGroups.push_back(std::move(state));
    }
    if (mGroups.empty()) mGroups.push_back({kMasterGroup, -1, 1.0f, 1.0f, 1.0f});
    // Snapshots come after the groups because each one is sized by the final group count; groups
    // it does not list stay at 1.
    for (const MixerConfig::Snapshot& snapshot : config.Snapshots) {
        if (FindSnapshot(snapshot.Name).IsValid()) {
            LogWarning("Audio mixer: snapshot " + snapshot.Name + " is listed twice");
            continue;
        }
        SnapshotState state{snapshot.Name, std::vector<float>(mGroups.size(), 1.0f)};
        for (const auto& [group, volume] : snapshot.Volumes) {
            const MixerGroupId id = FindGroup(group);
            if (!id.IsValid()) {
                LogWarning("Audio mixer: snapshot " + snapshot.Name + " names an unknown group " + group);
                continue;
            }
            state.Volumes[static_cast<size_t>(id.Value)] = ClampVolume(volume);
        }
        mSnapshots.push_back(std::move(state));
    }
    if (!config.StartSnapshot.empty()) {
        const MixerSnapshotId start = FindSnapshot(config.StartSnapshot);
        if (start.IsValid()) {
            TransitionTo(start, 0.0f);
        } else {
            LogWarning("Audio mixer: unknown start snapshot " + config.StartSnapshot);
        }
    }
}

MixerGroupId AudioMixer::FindGroup(std::string_view name) const {
    for (size_t i = 0; i < mGroups.size(); ++i) {
        if (mGroups[i].Name == name) return MixerGroupId{static_cast<int>(i)};
    }
    return {};
}

MixerSnapshotId AudioMixer::FindSnapshot(std::string_view name) const {
    for (size_t i = 0; i < mSnapshots.size(); ++i) {
        if (mSnapshots[i].Name == name) return MixerSnapshotId{static_cast<int>(i)};
    }
    return {};
}

const std::string& AudioMixer::GroupName(MixerGroupId group) const {
    return group.Value >= 0 && group.Value < GroupCount() ? mGroups[static_cast<size_t>(group.Value)].Name : kEmpty;
}

const std::string& AudioMixer::SnapshotName(MixerSnapshotId snapshot) const {
    return snapshot.Value >= 0 && snapshot.Value < SnapshotCount() ? mSnapshots[static_cast<size_t>(snapshot.Value)].Name
                                                                   : kEmpty;
}

// Out-of-range ids give 1 here, while GroupVolume and EffectiveVolume give 0.
float AudioMixer::SnapshotVolume(MixerSnapshotId snapshot, MixerGroupId group) const {
    if (snapshot.Value < 0 || snapshot.Value >= SnapshotCount() || group.Value < 0 || group.Value >= GroupCount()) {
        return 1.0f;
    }
    return mSnapshots[static_cast<size_t>(snapshot.Value)].Volumes[static_cast<size_t>(group.Value)];
}

void AudioMixer::TransitionTo(MixerSnapshotId snapshot, float seconds) {
    if (snapshot.Value < 0 || snapshot.Value >= SnapshotCount()) {
        LogWarning("Audio mixer: transition to an unknown snapshot");
        return;
    }
    mTarget = snapshot;
    const SnapshotState& target = mSnapshots[static_cast<size_t>(snapshot.Value)];
    // The fade starts from the current blended volume: a fade from 1 to 0 that is replaced halfway
    // goes on from 0.5, without a jump.
    for (size_t i = 0; i < mGroups.size(); ++i) {
        mGroups[i].From = mGroups[i].Current;
        mGroups[i].To = target.Volumes[i];
    }
    mElapsed = 0.0;
    // A zero, negative or non-finite time leaves the duration at 0, which IsTransitioning reads as
    // finished, so Update does not divide by it.
    mDuration = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
    if (mDuration <= 0.0) {
        for (GroupState& group : mGroups) group.Current = group.To;
    }
}

void AudioMixer::Update(double realSeconds) {
    if (!IsTransitioning()) return;
    if (std::isfinite(realSeconds) && realSeconds > 0.0) mElapsed += realSeconds;
    // Capped at 1 so a long frame cannot overshoot: 3 s into a 2 s fade gives 1, not 1.5.
    const double blend = std::min(1.0, mElapsed / mDuration);
    for (GroupState& group : mGroups) {
        group.Current = static_cast<float>(group.From + (group.To - group.From) * blend);
    }
}

float AudioMixer::GroupVolume(MixerGroupId group) const {
    return group.Value >= 0 && group.Value < GroupCount() ? mGroups[static_cast<size_t>(group.Value)].Current : 0.0f;
}

float AudioMixer::EffectiveVolume(MixerGroupId group) const {
    if (group.Value < 0 || group.Value >= GroupCount()) return 0.0f;
    float volume = 1.0f;
    // Parents come before children, so the walk always ends.
    for (int index = group.Value; index >= 0; index = mGroups[static_cast<size_t>(index)].Parent) {
        // With a group at 0.8 under a parent at 0.5 the product is 0.4; the parent index -1 of a
        // top-level group ends the walk.
        volume *= mGroups[static_cast<size_t>(index)].Current;
    }
    return volume;
}

} // namespace engine
