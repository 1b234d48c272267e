#pragma once

#include "engine/audio/AudioIds.h"
#include "engine/audio/MixerConfig.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named groups whose volumes come from named snapshots, blended over a transition time on real time.
// Owned by the AudioDevice; sources name the group they play through. Without a configuration the
// mixer has one group, "Master", at volume 1, and no snapshots.
class AudioMixer {
public:
    static constexpr const char* kMasterGroup = "Master";

    AudioMixer();

    // Replaces the layout; every group starts at the start snapshot (or 1). Sources keep their group
    // ids, so configure before sources exist.
    void Configure(const MixerConfig& config);

    [[nodiscard]] MixerGroupId FindGroup(std::string_view name) const;
    [[nodiscard]] MixerSnapshotId FindSnapshot(std::string_view name) const;
    [[nodiscard]] int GroupCount() const { return static_cast<int>(mGroups.size()); }
    [[nodiscard]] int SnapshotCount() const { return static_cast<int>(mSnapshots.size()); }
    [[nodiscard]] const std::string& GroupName(MixerGroupId group) const;
    [[nodiscard]] const std::string& SnapshotName(MixerSnapshotId snapshot) const;
    // The volume snapshot gives group (1 when it leaves the group out).
    [[nodiscard]] float SnapshotVolume(MixerSnapshotId snapshot, MixerGroupId group) const;

    // Blends every group from its current volume to the snapshot's over seconds of real time;
    // 0 or less sets them at once. A transition in progress is replaced from where it stands.
    void TransitionTo(MixerSnapshotId snapshot, float seconds);
    void Update(double realSeconds);

    // The snapshot last transitioned to (the start snapshot before that), reached or not.
    [[nodiscard]] MixerSnapshotId TargetSnapshot() const { return mTarget; }
    [[nodiscard]] bool IsTransitioning() const { return mDuration > 0.0 && mElapsed < mDuration; }
    // The group's own volume now; an unknown group has 0.
    [[nodiscard]] float GroupVolume(MixerGroupId group) const;
    // The group's volume times its parents', which is what a source in it is scaled by.
    [[nodiscard]] float EffectiveVolume(MixerGroupId group) const;

private:
    struct GroupState {
        std::string Name;
        int Parent = -1;
        float Current = 1.0f;
        float From = 1.0f;
        float To = 1.0f;
    };
    struct SnapshotState {
        std::string Name;
        std::vector<float> Volumes; // one per group
    };

    std::vector<GroupState> mGroups;
    std::vector<SnapshotState> mSnapshots;
    MixerSnapshotId mTarget;
    double mElapsed = 0.0;
    double mDuration = 0.0;
};

} // namespace engine
