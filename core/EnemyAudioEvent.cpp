/*
 * Plays jump sounds drawn from two clip lists. Awake has to run before the play methods, because
 * it fills the id lists they draw from; the asset references themselves are used only for that
 * loading.
 */
#include "core/EnemyAudioEvent.h"

#include "core/RandomClip.h"
#include "engine/components/AudioClipLoader.h"
#include "engine/components/AudioSource.h"
#include "engine/scene/TypeRegistry.h"

void EnemyAudioEvent::DeclareFields(engine::FieldSet<EnemyAudioEvent>& fields) {
    fields.Add("sfxIdleJump", &EnemyAudioEvent::sfxIdleJump)
        .Add("idleJumpClips", &EnemyAudioEvent::idleJumpClips)
        .Add("sfxJump", &EnemyAudioEvent::sfxJump)
        .Add("jumpClips", &EnemyAudioEvent::jumpClips);
}

void EnemyAudioEvent::DeclareMethods(engine::MethodSet<EnemyAudioEvent>& methods) {
    // Animation events find the methods by these strings, so changing one breaks the events that
    // use it.
    methods.Add("PlayIdleJump", &EnemyAudioEvent::PlayIdleJump).Add("PlayJump", &EnemyAudioEvent::PlayJump);
}

void EnemyAudioEvent::Awake() {
    engine::AudioClipLoader::LoadAll(GetWorld(), idleJumpClips, mIdleJumpClips);
    engine::AudioClipLoader::LoadAll(GetWorld(), jumpClips, mJumpClips);
}

void EnemyAudioEvent::PlayIdleJump() { PlayRandomClip(sfxIdleJump.Get(), mIdleJumpClips); }

void EnemyAudioEvent::PlayJump() { PlayRandomClip(sfxJump.Get(), mJumpClips); }
