#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class AudioSource;
template <class T> class FieldSet;
template <class T> class MethodSet;
} // namespace engine

// The runner's step sound, called by name from its run animation's events ("PlayRun"): a random
// clip of the list goes into the source, which then plays.
class HeroAudioEvent : public engine::Component {
public:
    engine::Ref<engine::AudioSource> sfxRun;
    std::vector<engine::AssetRef<engine::AudioClip>> runClips;

    static void DeclareFields(engine::FieldSet<HeroAudioEvent>& fields);
    static void DeclareMethods(engine::MethodSet<HeroAudioEvent>& methods);

    void Awake() override;

    void PlayRun();

private:
    std::vector<engine::AudioClipId> mRunClips;
};
