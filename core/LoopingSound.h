#pragma once

#include "core/SoundFadeOut.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioSource;
template <class T> class FieldSet;
} // namespace engine

// A looping sound of a run object (a rolling ball, a motor) that starts with the object and fades
// out once the run is no longer running.
//
// Outside the running state a playing source gets one one-second fade to silence, then stops.
class LoopingSound : public engine::Component {
public:
    static constexpr float kFadeSeconds = SoundFadeOut::kFadeSeconds;

    engine::Ref<engine::AudioSource> sfxLoop;

    static void DeclareFields(engine::FieldSet<LoopingSound>& fields);

    void Start() override;
    void Update() override;

private:
    SoundFadeOut mFade;
};
