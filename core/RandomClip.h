#pragma once

#include "engine/audio/AudioIds.h"

#include <vector>

namespace engine {
class AudioSource;
}

// Shared by the animation-event sound components: a uniformly drawn clip of the list (when it has
// any) goes into the source, then the audio manager plays it.
void PlayRandomClip(engine::AudioSource* source, const std::vector<engine::AudioClipId>& clips);
