#pragma once

#include <string_view>

namespace engine {

class AudioDevice;
class Resources;
class TypeRegistry;

// Registers AudioSource and AudioListener (the engine does it at start; bare test registries call it).
void RegisterAudioComponents(TypeRegistry& types);

// Configures the device's mixer from the mixer asset (a JSON resource); false when the asset is
// missing (not logged) or not a mixer (logged), leaving the mixer as it was.
[[nodiscard]] bool LoadAudioMixer(AudioDevice& device, Resources& resources, std::string_view path = "Audio/Mixer");

} // namespace engine
