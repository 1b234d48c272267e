#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioIds.h"
#include "engine/scene/Ref.h"
#include "run/BaseObject.h"

#include <vector>

namespace engine {
class AudioSource;
class Rigidbody;
template <class T> class FieldSet;
} // namespace engine

// A room object that sounds once each time its body starts to move fast during a run (a ball
// kicked away, a barrel rolling off), with a random clip of its list.
class RigidbodyVelocityAudio : public BaseObject {
public:
    // Squared speed, (m/s)^2, above which the body counts as moving fast.
    static constexpr float kFastSquaredSpeed = 3.0f;

    engine::Ref<engine::Rigidbody> body;
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::AssetRef<engine::AudioClip>> audioClips;
    bool accelerating = false;

    static void DeclareFields(engine::FieldSet<RigidbodyVelocityAudio>& fields);

    void Awake() override;
    void Update() override;

private:
    // The list loaded once, so a play only draws.
    std::vector<engine::AudioClipId> mClips;
};
