#pragma once

#include "core/IRunPowerup.h"
#include "engine/assets/FieldSet.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

namespace engine {
class ParticleSystem;
}
class IRunnerModel;
class IRunCamera;

// The runner's timed power-up: 10 s bigger, faster and protected, then 1 s of protection after a
// natural end. Lives on the runner's object; the runner asks it whether the runner is immortal and
// the run state extends or stops it through IRunPowerup.
class PlayerPowerupController : public engine::Component, public IRunPowerup {
public:
    static constexpr float POWERUP_LENGHT_TIME = 10.0f;
    static constexpr float POWERUP_COOLDOWN_TIME = 1.0f;
    static constexpr float kBlinkStartSeconds = 3.0f;
    static constexpr float kBlinkToggleSeconds = 0.2f;
    static constexpr float kScaleSeconds = 0.3f;
    static constexpr float kShakeSeconds = 2.0f;
    static constexpr float kShakeMagnitude = 0.6f;

    // With true after every start, with false after every stop.
    static inline engine::Event<bool> OnPowerupActivate;

    engine::Ref<engine::ParticleSystem> psPowerup;
    glm::vec3 powerupScale{1.0f, 1.0f, 1.0f};
    glm::vec3 defaultScale{1.0f, 1.0f, 1.0f};
    // Seconds of power-up left.
    float timeLeft = 0.0f;
    bool isActive = false;
    float timeLeftCooldown = 0.0f;
    engine::RoutineHandle blinkRoutine;

    static void DeclareFields(engine::FieldSet<PlayerPowerupController>& fields);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Starts, or restarts at the full 10 s.
    void StartPowerup();
    // Ends at once without cooldown; nothing when not active.
    void StopPowerup() override;
    // While active: adds the seconds and stops the blinking.
    void ExtendTimeLeft(float duration) override;

    [[nodiscard]] bool isPowerupActive() const { return isActive; }
    [[nodiscard]] bool isCooldown() const { return timeLeftCooldown > 0.0f; }
    [[nodiscard]] bool isImmortal() const { return isActive || isCooldown(); }
    [[nodiscard]] float powerupProgress() const { return timeLeft / POWERUP_LENGHT_TIME; }
    [[nodiscard]] bool isBlink() const { return isActive && timeLeft < kBlinkStartSeconds; }

private:
    void EnsureStarted();
    void ScaleTo(const glm::vec3& scale);
    void StopBlink();
    engine::Routine Blink();
    IRunnerModel* characterModel();

    bool mStarted = false;
};
