/*
 * Awake fills mRunClips from the authored runClips, and PlayRun later hands that list to
 * PlayRandomClip together with the source.
 */
#include "core/HeroAudioEvent.h"

#include "core/RandomClip.h"
#include "engine/components/AudioClipLoader.h"
#include "engine/components/AudioSource.h"
#include "engine/scene/TypeRegistry.h"

void HeroAudioEvent::DeclareFields(engine::FieldSet<HeroAudioEvent>& fields) {
    fields.Add("sfxRun", &HeroAudioEvent::sfxRun).Add("runClips", &HeroAudioEvent::runClips);
}

void HeroAudioEvent::DeclareMethods(engine::MethodSet<HeroAudioEvent>& methods) {
    // Animation events find the method by this text, so it must stay the same as the name authored
    // there.
    methods.Add("PlayRun", &HeroAudioEvent::PlayRun);
}

void HeroAudioEvent::Awake() { engine::AudioClipLoader::LoadAll(GetWorld(), runClips, mRunClips); }

void HeroAudioEvent::PlayRun() { PlayRandomClip(sfxRun.Get(), mRunClips); }
