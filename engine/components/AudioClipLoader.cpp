/*
 * Turns clip references into the audio device's clip ids, asking the device for a known id before
 * searching for the file.
 */
#include "engine/components/AudioClipLoader.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/World.h"

namespace engine {

AudioClipId AudioClipLoader::Load(World& world, const AssetRef<AudioClip>& clip) {
    AudioDevice* device = world.Service<AudioDevice>();
    if (device == nullptr || clip.IsEmpty()) return {};
    // Checked first, so a clip the device already knows costs no file lookup.
    if (const AudioClipId known = device->FindClip(clip.Path()); known.IsValid()) return known;
    std::filesystem::path file;
    if (Resources* resources = world.Service<Resources>()) {
        if (auto found = resources->Find(clip.Path(), ResourceKind::Sound)) file = std::move(*found);
    }
    // A path with no file still goes to the device, which logs it once and remembers the failure.
    return device->LoadClip(clip.Path(), file);
}

void AudioClipLoader::LoadAll(World& world, const std::vector<AssetRef<AudioClip>>& clips,
                              std::vector<AudioClipId>& out) {
    out.clear();
    out.reserve(clips.size());
    for (const AssetRef<AudioClip>& clip : clips) {
        // Clips that give no valid id are left out, so positions in out may not match clips: if
        // the second of three fails, out holds two ids.
        if (const AudioClipId id = Load(world, clip); id.IsValid()) out.push_back(id);
    }
}

} // namespace engine
