#pragma once

#include "engine/scene/Ref.h"
#include "run/BaseObject.h"

namespace engine {
class AudioSource;
struct Collision;
template <class T> class FieldSet;
} // namespace engine

// A room object that sounds when the runner or a rival runs into it, at a random pitch, unless it is
// too far from the camera to be heard.
class SoundOnHit : public BaseObject {
public:
    static constexpr int kRunnerLayer = 11;
    static constexpr int kRivalLayer = 22;

    engine::Ref<engine::AudioSource> hitSfx;
    float pitchMin = 1.0f;
    float pitchMax = 1.2f;

    static void DeclareFields(engine::FieldSet<SoundOnHit>& fields);

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};
