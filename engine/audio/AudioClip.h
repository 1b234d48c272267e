#pragma once

#include "engine/audio/AudioIds.h"

#include <filesystem>
#include <string>

namespace engine {

// What the device knows of a loaded sound file. Also the type an AssetRef<AudioClip> points at in
// serialised fields ("Sounds/Coin").
struct AudioClip {
    AudioClipId Id;
    std::string Name;          // the name it was loaded under (a resource path for game content)
    std::filesystem::path File;
    double LengthSeconds = 0.0; // at pitch 1
    int Frequency = 0;
    int Channels = 0;
};

} // namespace engine
