#pragma once

#include "core/SoundFadeOut.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioSource;
template <class T> class FieldSet;
} // namespace engine

// The swinging spiked tube's sound (the swing is its animation): it starts once the runner comes
// within startDistance during a run, at the volume the template set, and fades out once the run
// stops.
class SwingingSpikeTube : public engine::Component {
public:
    float startDistance = 120.0f;
    engine::Ref<engine::AudioSource> sfxRolling;

    static void DeclareFields(engine::FieldSet<SwingingSpikeTube>& fields);

    void Start() override;
    void Update() override;

private:
    float mVolume = 1.0f;
    SoundFadeOut mFade;
};
