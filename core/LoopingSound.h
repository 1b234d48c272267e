#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <array>

namespace engine {
class AudioSource;
template <class T> class FieldSet;
} // namespace engine

// A looping sound of a run object (a rolling ball, a motor) that starts with the object and fades
// out once the run is no longer running.
//
// Every frame in which the source plays outside the running state another one-second fade to silence
// starts, each from the volume the source has then; every fade sets the volume each frame and the
// first to run its full second stops the source. So the sound dies away smoothly and stops one
// second after the run stopped. The fades live in a fixed array: when it is full (a paused game
// lets them pile up) no new one starts, which changes nothing audible.
class LoopingSound : public engine::Component {
public:
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr size_t kMaxFades = 128;

    engine::Ref<engine::AudioSource> sfxLoop;

    static void DeclareFields(engine::FieldSet<LoopingSound>& fields);

    void Start() override;
    void Update() override;

private:
    struct Fade {
        float StartVolume = 0.0f;
        float Time = 0.0f;
    };

    std::array<Fade, kMaxFades> mFades{};
    size_t mFadeCount = 0;
};
