/*
 * Plays one of two sources, whichever currentMusic refers to. Start picks the normal loop, plays
 * it if music is on and joins the manager's event; after that the music switch and the track
 * changes all act on currentMusic. OnDestroy leaves the event again.
 */
#include "core/MusicNode.h"

#include "core/AudioManager.h"
#include "engine/components/AudioSource.h"

void MusicNode::DeclareFields(engine::FieldSet<MusicNode>& fields) {
    fields.Add("music", &MusicNode::music).Add("gachaMusic", &MusicNode::gachaMusic);
}

void MusicNode::Start() {
    currentMusic = music;
    PlayMusic();
    if (AudioManager::instance != nullptr) {
        AudioManager::instance->OnMusicChanged.Add(this, &MusicNode::OnMusicChanged);
        mSubscribedTo = AudioManager::instance;
    }
}

void MusicNode::OnDestroy() {
    // The stored reference gives nullptr if the manager was destroyed first, and then there is
    // nothing to leave.
    if (AudioManager* manager = mSubscribedTo.Get()) manager->OnMusicChanged.Remove(this, &MusicNode::OnMusicChanged);
    mSubscribedTo.Reset();
    Singleton<MusicNode>::OnDestroy();
}

// Track changes update currentMusic even while music is off, so switching it on starts the track
// chosen last.
void MusicNode::OnMusicChanged(bool enabled) {
    engine::AudioSource* source = currentMusic.Get();
    if (source == nullptr) return;
    if (enabled) {
        source->Play();
    } else {
        source->Stop();
    }
}

namespace {

// With no AudioManager, music counts as on.
bool MusicOn() { return AudioManager::instance == nullptr || AudioManager::instance->musicEnabled(); }

} // namespace

void MusicNode::PlayMusic() {
    if (engine::AudioSource* source = currentMusic.Get(); source != nullptr && MusicOn()) source->Play();
}

void MusicNode::StopMusic() {
    if (engine::AudioSource* source = currentMusic.Get(); source != nullptr && MusicOn()) source->Stop();
}

void MusicNode::PlayNormalMusic() {
    // Stopping comes before the swap because StopMusic knows only currentMusic; the other way
    // round, the old loop would play on.
    StopMusic();
    currentMusic = music;
    PlayMusic();
}

void MusicNode::PlayGachaMusic() {
    StopMusic();
    currentMusic = gachaMusic;
    PlayMusic();
}
