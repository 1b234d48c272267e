#pragma once

namespace engine {
class AudioSource;
}

// One fade of a looping sound to silence and its stop: started once, however many frames ask for
// it, so a sound that must stop outside the run gets a single fade (not one per frame piling up in
// the tween pool). Owned by value by the component that plays the sound; advanced from its update.
class SoundFadeOut {
public:
    static constexpr float kFadeSeconds = 1.0f;

    // Starts the fade from the source's current volume unless one is running.
    void Begin(const engine::AudioSource& source);
    // Sets the volume for the time gone; stops the source when the fade has run its time.
    void Advance(engine::AudioSource& source, float frameSeconds);
    [[nodiscard]] bool IsFading() const { return mFading; }

private:
    bool mFading = false;
    float mStartVolume = 0.0f;
    float mTime = 0.0f;
};
