#pragma once

#include "engine/scene/Ref.h"
#include "engine/tween/AnimationCurve.h"
#include "run/BaseObject.h"
#include "run/MoveAxis.h"

#include <glm/vec3.hpp>

namespace engine {
class AudioSource;
class ParticleSystem;
template <class T> class FieldSet;
} // namespace engine
class RotateObject;

// An obstacle that travels between two points on one local axis along an authored curve, swapping
// ends (with its sound) on each arrival; it releases itself once passed.
class MovingObstacleCurve : public BaseObject {
public:
    // How close counts as arrived: the curve's end value lands within float error of the end.
    static constexpr float kArrivedDistance = 1e-4f;
    static constexpr float kDefaultDuration = 2.0f;

    MoveAxis axis = MoveAxis::X;
    float startPosition = -5.0f;
    float endPosition = 5.0f;
    // Seconds per leg; must be above 0.
    float duration = kDefaultDuration;
    float startTime = 0.0f;
    engine::AnimationCurve curve;
    engine::Ref<engine::ParticleSystem> psLeft;
    engine::Ref<engine::ParticleSystem> psRight;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<RotateObject> rotateObject;

    glm::vec3 posStart{0.0f};
    glm::vec3 posEnd{0.0f};
    glm::vec3 posCurrent{0.0f};
    float runTime = 0.0f;

    static void DeclareFields(engine::FieldSet<MovingObstacleCurve>& fields);

    void Awake() override;
    void Start() override;
    void Update() override;
};
