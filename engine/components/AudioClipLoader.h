#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioIds.h"

#include <vector>

namespace engine {

class World;

// Turns the clip references of serialised fields ("Sounds/Coin") into the audio device's clips.
// Each clip file is read once; later calls are a lookup. Resolve lists once (at Awake) rather than
// per play: a first load reads the disk.
class AudioClipLoader {
public:
    // An invalid id when the world has no audio device, the reference is empty or no sound file
    // has that path (logged once per path).
    [[nodiscard]] static AudioClipId Load(World& world, const AssetRef<AudioClip>& clip);
    // Every clip of the list that loads, in list order; the rest are left out.
    static void LoadAll(World& world, const std::vector<AssetRef<AudioClip>>& clips, std::vector<AudioClipId>& out);
};

} // namespace engine
