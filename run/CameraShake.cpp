/*
 * Jolts the local position through a routine that feeds each noise offset into the next sample.
 * Shake filters out requests, stops the previous routine and starts a new one, which writes x and
 * y once a frame. Both a finished shake and a disabled object return to initialPos, so that pose
 * must be recorded before the first jolt.
 */
#include "run/CameraShake.h"

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "run/RocketController.h"

void CameraShake::Start() {
    if (mStarted) return;
    mStarted = true;
    initialPos = GetTransform().LocalPosition();
}

void CameraShake::OnDisable() {
    // The routine stops with the object; leave the camera at rest rather than mid-jolt.
    if (active) {
        active = false;
        if (mStarted) GetTransform().SetLocalPosition(initialPos);
    }
}

void CameraShake::Shake(float duration, float magnitude, bool useFadeOut) {
    if (RocketController* runner = RocketController::instance) {
        if (runner->state == RocketController::State::Dead || runner->state == RocketController::State::Completed) {
            return;
        }
    }
    if (!IsActiveAndEnabled()) return;
    // A shake asked for before the first frame must still end at the resting pose.
    Start();
    // Two routines would fight over one position. The stopped one may leave the camera off its
    // resting pose, which is why the new one ends at initialPos and not at its own start.
    StopRoutine(mShake);
    currentFadeTime = 1.0f;
    active = true;
    mShake = StartRoutine(ShakeRoutine(duration, magnitude, useFadeOut));
}

engine::Routine CameraShake::ShakeRoutine(float duration, float magnitude, bool useFadeOut) {
    engine::Transform& transform = GetTransform();
    const glm::vec3 start = transform.LocalPosition();
    float dx = start.x;
    float dy = start.y;
    float elapsed = 0.0f;
    // Only guards the division below; a duration of zero or less skips the loop and goes straight
    // to rest.
    const float safeDuration = duration > 0.0f ? duration : 1e-6f;
    while (elapsed < duration) {
        const float step = GetTime().unscaledDeltaTime();
        elapsed += step;
        const float strength = kNoiseScale * magnitude * currentFadeTime;
        // With magnitude 0.4 and no fade yet, strength is 4, so a noise value of 0.75 gives an
        // offset of 1.
        dx = (engine::Mathf::PerlinNoise(kNoiseFrequency * dx, 0.0f) - 0.5f) * strength;
        dy = (engine::Mathf::PerlinNoise(0.0f, kNoiseFrequency * dy) - 0.5f) * strength;
        transform.SetLocalPosition({dx, dy, start.z});
        if (useFadeOut) currentFadeTime -= step / safeDuration;
        co_await engine::NextFrame();
    }
    transform.SetLocalPosition(initialPos);
    active = false;
}
