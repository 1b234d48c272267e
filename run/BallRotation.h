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

// Sets a ball rolling toward the runner once the runner comes within startDistance, at a drawn
// speed, with its rolling sound; the push holds only during the run, the sound fades out after it.
class BallRotation : public engine::Component {
public:
    static constexpr float kPushFactor = 3.0f;

    float velocityMin = 8.0f;
    float velocityMax = 8.0f;
    float startDistance = 240.0f;
    // In the object's own axes; zero means straight back, (0, 0, -1).
    glm::vec3 pushDirection{0.0f};
    engine::Ref<engine::AudioSource> sfxRolling;
    float velocity = 0.0f;
    engine::Ref<engine::Rigidbody> body;
    bool spawned = false;

    static void DeclareFields(engine::FieldSet<BallRotation>& fields);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    [[nodiscard]] const glm::vec3& WorldPushDirection() const { return mWorldPush; }

private:
    glm::vec3 mWorldPush{0.0f, 0.0f, -1.0f};
    SoundFadeOut mFade;
};
