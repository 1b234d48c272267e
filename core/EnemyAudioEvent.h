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

// A rival runner's jump sounds, called by name from its animation's events ("PlayIdleJump",
// "PlayJump"): a random clip of the list goes into the source, which then plays.
class EnemyAudioEvent : public engine::Component {
public:
    engine::Ref<engine::AudioSource> sfxIdleJump;
    std::vector<engine::AssetRef<engine::AudioClip>> idleJumpClips;
    engine::Ref<engine::AudioSource> sfxJump;
    std::vector<engine::AssetRef<engine::AudioClip>> jumpClips;

    static void DeclareFields(engine::FieldSet<EnemyAudioEvent>& fields);
    static void DeclareMethods(engine::MethodSet<EnemyAudioEvent>& methods);

    void Awake() override;

    void PlayIdleJump();
    void PlayJump();

private:
    // The lists loaded once, so an event only draws and plays.
    std::vector<engine::AudioClipId> mIdleJumpClips;
    std::vector<engine::AudioClipId> mJumpClips;
};
