#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <glm/vec3.hpp>

// Gives hits their weight: jolts the main camera's local x and y with noise for a moment, then puts
// it back where it rests. Sits on the main camera; a new shake replaces a running one at full
// strength, and nothing shakes once the runner is dead or has finished.
class CameraShake : public engine::Component {
public:
    static constexpr float kMinorDuration = 0.1f;
    static constexpr float kSmallDuration = 0.2f;
    static constexpr float kBigDuration = 0.3f;
    static constexpr float kHugeDuration = 1.0f;
    static constexpr float kPresetMagnitude = 0.4f;
    static constexpr float kHugeMagnitude = 0.6f;
    // Noise is sampled at twice the last offset and scaled from [0, 1] around its middle.
    static constexpr float kNoiseFrequency = 2.0f;
    static constexpr float kNoiseScale = 10.0f;

    // Strength left, 1 at the start of a shake; falls to 0 over the shake when it fades out.
    float currentFadeTime = 1.0f;
    // The camera's local position when it first started: where every shake ends.
    glm::vec3 initialPos{0.0f};
    bool active = false;

    void Start() override;
    void OnDisable() override;

    // duration in unscaled seconds; magnitude scales the offsets (metres per unit of noise).
    void Shake(float duration, float magnitude, bool useFadeOut);
    void ShakeMinor() { Shake(kMinorDuration, kPresetMagnitude, true); }
    void ShakeSmall() { Shake(kSmallDuration, kPresetMagnitude, true); }
    void ShakeBig() { Shake(kBigDuration, kPresetMagnitude, true); }
    void ShakeHuge() { Shake(kHugeDuration, kHugeMagnitude, false); }

    [[nodiscard]] bool IsShaking() const { return active; }

private:
    engine::Routine ShakeRoutine(float duration, float magnitude, bool useFadeOut);

    engine::RoutineHandle mShake;
    bool mStarted = false;
};
