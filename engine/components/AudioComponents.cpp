/*
 * Makes the audio components known to a type registry and loads the mixer setup. Loading passes
 * three gates, the asset's existence, its JSON and its mixer config, and the device is touched
 * only once all three have passed.
 */
#include "engine/components/AudioComponents.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/components/AudioListener.h"
#include "engine/components/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/scene/TypeRegistry.h"

#include <string>

namespace engine {

void RegisterAudioComponents(TypeRegistry& types) {
    types.Register<AudioSource>(AudioSource::kTypeName);
    types.Register<AudioListener>(AudioListener::kTypeName);
}

bool LoadAudioMixer(AudioDevice& device, Resources& resources, std::string_view path) {
    // Test asset folders often have no mixer; then every group plays at full volume, unlogged.
    if (!resources.Exists(path, ResourceKind::Record)) return false;
    const nlohmann::json* document = resources.LoadJson(path);
    if (document == nullptr) return false; // logged by Resources
    std::string error;
    const auto config = MixerConfig::FromJson(*document, error);
    if (!config) {
        LogWarning("Audio: " + std::string(path) + ": " + error);
        return false;
    }
    // A failed parse has already returned, so a bad asset never replaces the settings in use.
    device.Mixer().Configure(*config);
    return true;
}

} // namespace engine
