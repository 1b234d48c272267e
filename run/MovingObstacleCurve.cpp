/*
 * Drives an obstacle by time rather than speed: run time over duration goes through the curve, and
 * the result blends from posStart to posEnd. Awake makes the duration usable, Start sets both
 * ends, and Update swaps them on arrival, so one blend serves both directions.
 */
#include "run/MovingObstacleCurve.h"

#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleSystem.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/scene/AnimationCurveCodec.h"
#include "run/RotateObject.h"

#include <glm/geometric.hpp>

#include <algorithm>

void MovingObstacleCurve::DeclareFields(engine::FieldSet<MovingObstacleCurve>& fields) {
    fields.Add("axis", &MovingObstacleCurve::axis)
        .Add("startPosition", &MovingObstacleCurve::startPosition)
        .Add("endPosition", &MovingObstacleCurve::endPosition)
        .Add("duration", &MovingObstacleCurve::duration)
        .Add("startTime", &MovingObstacleCurve::startTime)
        .Add("curve", &MovingObstacleCurve::curve)
        .Add("psLeft", &MovingObstacleCurve::psLeft)
        .Add("psRight", &MovingObstacleCurve::psRight)
        .Add("audioSource", &MovingObstacleCurve::audioSource)
        .Add("rotateObject", &MovingObstacleCurve::rotateObject);
}

void MovingObstacleCurve::Awake() {
    BaseObject::Awake();
    // A leg of no length would divide by zero; the template is at fault, the mover keeps moving.
    if (!(duration > 0.0f)) {
        // The negated test brings NaN here as well as zero and negative values.
        engine::LogWarningF("MovingObstacleCurve: duration {} on \"{}\" must be above 0; using {}", duration,
                          GetGameObject().Name(), kDefaultDuration);
        duration = kDefaultDuration;
    }
}

void MovingObstacleCurve::Start() {
    engine::Transform& transform = GetTransform();
    const glm::vec3 local = transform.LocalPosition();
    posStart = local;
    posEnd = local;
    // Both ends keep the other two local coordinates, so travel stays on one axis.
    posStart[static_cast<int>(axis)] = startPosition;
    posEnd[static_cast<int>(axis)] = endPosition;
    posCurrent = local;
    transform.SetLocalPosition(posStart);
    // The offset affects the first leg only, as arrival resets runTime: 0.5 in a 2 second leg
    // begins a quarter of the way through its time. A value at or above duration is ignored.
    if (startTime != 0.0f && startTime < duration) runTime = startTime;

    RotateObject* rotator = rotateObject.Get();
    engine::ParticleSystem* left = psLeft.Get();
    engine::ParticleSystem* right = psRight.Get();
    if (rotator != nullptr && left != nullptr && right != nullptr) {
        if (rotator->speedZ > 0.0f) right->Play();
        else if (rotator->speedZ < 0.0f) left->Play();
    }
}

void MovingObstacleCurve::Update() {
    if (BaseUpdate()) return;
    // This tests the position set last frame, so the end is held for that frame before the way
    // back begins.
    if (glm::distance(posCurrent, posEnd) <= kArrivedDistance) {
        std::swap(posStart, posEnd);
        runTime = 0.0f;
        if (engine::AudioSource* source = audioSource.Get()) source->Play();
    }
    runTime += GetWorld().GetTime().deltaTime();
    // The clamp keeps a curve that overshoots between the ends. From -5 to 5, a value of 0.25
    // gives -5 + 10 x 0.25 = -2.5.
    const float t = std::clamp(curve.Evaluate(runTime / duration), 0.0f, 1.0f);
    posCurrent = posStart + (posEnd - posStart) * t;
    GetTransform().SetLocalPosition(posCurrent);
}
