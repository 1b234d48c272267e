#pragma once

#include "core/Singleton.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioSource;
}
class AudioManager;

// Plays the background music: the normal loop, or the prize board's while it is open. Follows the
// music switch through AudioManager::OnMusicChanged. Lives in "Master".
class MusicNode : public Singleton<MusicNode> {
public:
    engine::Ref<engine::AudioSource> music;
    engine::Ref<engine::AudioSource> gachaMusic;
    // The one in use.
    engine::Ref<engine::AudioSource> currentMusic;

    static void DeclareFields(engine::FieldSet<MusicNode>& fields);

    void Start() override;
    void OnDestroy() override;

    // Both only while music is on.
    void PlayMusic();
    void StopMusic();
    void PlayNormalMusic();
    void PlayGachaMusic();

private:
    void OnMusicChanged(bool enabled);

    // The manager whose event we joined, so we leave the same one.
    engine::Ref<AudioManager> mSubscribedTo;
};
