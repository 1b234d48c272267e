#pragma once

#include "core/SoundFadeOut.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

namespace engine {
class AudioSource;
class Rigidbody;
template <class T> class FieldSet;
} // namespace engine

// A rolling obstacle (a barrel, a pipe) that starts rolling toward the runner once the runner comes
// within startDistance, with its rolling sound; the sound fades out once the run stops.
class CylinderRotation : public engine::Component {
public:
    static constexpr float kMaxAngularSpeed = 50.0f;
    static constexpr float kPushFactor = 13.0f;

    float velocityMin = 8.0f;
    float velocityMax = 8.0f;
    float startDistance = 60.0f;
    // In the object's own axes; zero means straight back, (0, 0, -1).
    glm::vec3 pushDirection{0.0f};
    engine::Ref<engine::AudioSource> sfxRolling;

    bool spawned = false;
    float velocity = 0.0f;
    engine::Ref<engine::Rigidbody> rigidBody;

    static void DeclareFields(engine::FieldSet<CylinderRotation>& fields);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // The push in world axes, fixed at start.
    [[nodiscard]] const glm::vec3& WorldPushDirection() const { return mWorldPush; }

private:
    glm::vec3 mWorldPush{0.0f, 0.0f, -1.0f};
    SoundFadeOut mFade;
};
