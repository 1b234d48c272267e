#pragma once

#include <cstdint>

namespace engine {

// Opaque handles of the audio device. Index 0 is never handed out, so a default handle is "none";
// the generation makes a handle of a destroyed source or listener stale instead of aliasing a new one.
struct AudioClipId {
    uint32_t Value = 0;
    [[nodiscard]] bool IsValid() const { return Value != 0; }
    friend bool operator==(AudioClipId, AudioClipId) = default;
};

struct SoundSourceId {
    uint32_t Index = 0;
    uint32_t Generation = 0;
    [[nodiscard]] bool IsValid() const { return Index != 0; }
    friend bool operator==(SoundSourceId, SoundSourceId) = default;
};

struct AudioListenerId {
    uint32_t Index = 0;
    uint32_t Generation = 0;
    [[nodiscard]] bool IsValid() const { return Index != 0; }
    friend bool operator==(AudioListenerId, AudioListenerId) = default;
};

// Mixer groups and snapshots are indices into the mixer's configuration; -1 is "none".
struct MixerGroupId {
    int Value = -1;
    [[nodiscard]] bool IsValid() const { return Value >= 0; }
    friend bool operator==(MixerGroupId, MixerGroupId) = default;
};

struct MixerSnapshotId {
    int Value = -1;
    [[nodiscard]] bool IsValid() const { return Value >= 0; }
    friend bool operator==(MixerSnapshotId, MixerSnapshotId) = default;
};

} // namespace engine
