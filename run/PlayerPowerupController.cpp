/*
 * Runs the timed power-up: StartPowerup switches on shading, music, scale, camera and particles
 * together, Update counts the time down, and StopPowerup undoes the lasting changes. Blinking is a
 * separate routine that Update starts near the end and that a start, stop or extension cancels.
 * Scale changes are tweens tied to this object, so each start or stop first kills the one still
 * running. Other code reaches the component through IRunPowerup::current, set on the first start
 * and cleared on destruction.
 */
#include "run/PlayerPowerupController.h"

#include "core/AudioManager.h"
#include "engine/components/ParticleSystem.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "run/IRunCamera.h"
#include "run/IRunnerModel.h"

void PlayerPowerupController::DeclareFields(engine::FieldSet<PlayerPowerupController>& fields) {
    fields.Add("psPowerup", &PlayerPowerupController::psPowerup)
        .Add("powerupScale", &PlayerPowerupController::powerupScale);
}

void PlayerPowerupController::Start() {
    EnsureStarted();
}

// The pickup may start the power-up before this component's own first start ran.
void PlayerPowerupController::EnsureStarted() {
    // The default scale must be read once, before the first power-up scales the object; a later
    // read could store the enlarged size as the normal one.
    if (mStarted) return;
    mStarted = true;
    defaultScale = GetTransform().LocalScale();
    IRunPowerup::current = this;
}

void PlayerPowerupController::OnDestroy() {
    // Clears the pointer only if it is still this component, so that a newer one that took over
    // stays registered.
    if (IRunPowerup::current == this) IRunPowerup::current = nullptr;
}

IRunnerModel* PlayerPowerupController::characterModel() {
    return GetGameObject().GetComponentInChildren<IRunnerModel>(true);
}

void PlayerPowerupController::ScaleTo(const glm::vec3& scale) {
    engine::Transform* transform = &GetTransform();
    auto* tweens = GetWorld().Service<engine::TweenManager>();
    if (tweens == nullptr) {
        // Without a tween service the size changes at once instead of over 0.3 s.
        transform->SetLocalScale(scale);
        return;
    }
    // A handle to the object, not the transform: the object may go while the tween runs.
    engine::Ref<engine::GameObject> self(&GetGameObject());
    tweens->To(
            [self] { return self.Exists() ? self->GetTransform().LocalScale() : glm::vec3(1.0f); },
            [self](glm::vec3 value) {
                if (self.Exists()) self->GetTransform().SetLocalScale(value);
            },
            scale, kScaleSeconds)
        .SetEase(engine::Ease::OutQuad)
        .SetTarget(&GetGameObject());
}

void PlayerPowerupController::StartPowerup() {
    EnsureStarted();
    engine::LogInfo("Start powerup");
    // A shrink left over from a previous stop would otherwise work against the growth started
    // below.
    if (auto* tweens = GetWorld().Service<engine::TweenManager>()) tweens->KillTarget(&GetGameObject());
    timeLeft = POWERUP_LENGHT_TIME;
    isActive = true;
    // A restart during the last seconds may catch the model hidden; this shows it again.
    StopBlink();
    if (IRunnerModel* model = characterModel()) model->SetPowerupShading(true);
    if (AudioManager::instance != nullptr) AudioManager::instance->SetAudioPowerup(true);
    ScaleTo(powerupScale);
    if (IRunCamera* camera = GetWorld().FindObjectOfType<IRunCamera>()) {
        camera->Shake(kShakeSeconds, kShakeMagnitude, true);
        camera->SetPowerupCamera(true);
        camera->SetTonePowerup(true);
    }
    if (engine::ParticleSystem* ps = psPowerup.Get()) ps->Play();
    OnPowerupActivate.Raise(true);
}

void PlayerPowerupController::StopPowerup() {
    if (!isActive) return;
    if (auto* tweens = GetWorld().Service<engine::TweenManager>()) tweens->KillTarget(&GetGameObject());
    if (IRunnerModel* model = characterModel()) model->SetPowerupShading(false);
    if (AudioManager::instance != nullptr) AudioManager::instance->SetAudioPowerup(false);
    ScaleTo(defaultScale);
    if (IRunCamera* camera = GetWorld().FindObjectOfType<IRunCamera>()) {
        camera->SetPowerupCamera(false);
        camera->SetTonePowerup(false);
    }
    if (engine::ParticleSystem* ps = psPowerup.Get()) ps->Stop();
    // Cleared before the event below, so listeners that ask isPowerupActive already get false.
    isActive = false;
    StopBlink();
    OnPowerupActivate.Raise(false);
    engine::LogInfo("Stop powerup");
}

// With 2 s left, adding 5 gives 7, and blinking returns once less than 3 s remain. The total may
// pass 10 s, which takes powerupProgress above 1.
void PlayerPowerupController::ExtendTimeLeft(float duration) {
    if (!isActive) return;
    timeLeft += duration;
    StopBlink();
}

void PlayerPowerupController::Update() {
    const float dt = GetTime().deltaTime();
    // A power-up started during the cooldown waits for it to run out before counting down.
    if (timeLeftCooldown > 0.0f) {
        timeLeftCooldown -= dt;
        return;
    }
    if (!isActive) return;
    timeLeft -= dt;
    if (timeLeft <= 0.0f) {
        // Set before StopPowerup clears isActive, so isImmortal stays true without a gap, also for
        // listeners of the stop event.
        timeLeftCooldown = POWERUP_COOLDOWN_TIME;
        StopPowerup();
        return;
    }
    // The handle check keeps a second blink routine from starting on each later frame.
    if (timeLeft < kBlinkStartSeconds && !blinkRoutine.Valid()) blinkRoutine = StartRoutine(Blink());
}

void PlayerPowerupController::StopBlink() {
    if (blinkRoutine.Valid()) {
        StopRoutine(blinkRoutine);
        blinkRoutine = {};
    }
    // Runs even when no routine was active, because blinking can end in its hidden half.
    if (IRunnerModel* model = characterModel()) model->SetRenderersEnabled(true);
}

engine::Routine PlayerPowerupController::Blink() {
    bool visible = true;
    // Has no end of its own; StopBlink must stop it. Each state lasts 0.2 s, so a full blink takes
    // 0.4 s.
    while (true) {
        visible = !visible;
        if (IRunnerModel* model = characterModel()) model->SetRenderersEnabled(visible);
        co_await engine::WaitForSeconds(kBlinkToggleSeconds);
    }
}
