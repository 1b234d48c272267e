#pragma once

#include "core/Singleton.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}

// The horizon at the end of the street: keeps its distance ahead of the runner and plays the
// fireworks of a won run. The single manager of the run scene.
class HorizonController : public Singleton<HorizonController> {
public:
    engine::Ref<engine::ParticleSystem> psSuccess;
    engine::Ref<engine::AudioSource> sfxSuccess;
    // The runner's z minus the horizon's, when first started.
    float zdiff = 0.0f;

    static void DeclareFields(engine::FieldSet<HorizonController>& fields);

    void Start() override;
    void Update() override;

    void PlayFireworks();

private:
    bool mStarted = false;
};
