/*
 * Turns the power-up state and a running timer into one shader number, written to the torso
 * material each frame. StartPowerup arms the blink timer, Update advances it and sets blinkActive
 * and time, and BlendPhase derives the value from those fields. Write does nothing until a valid
 * material has been handed over.
 */
#include "meta/HeroShaderController.h"

#include "engine/components/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <cmath>

namespace {

constexpr const char* kBlendPhase = "_BlendPhase";

// Expects t of zero or more. With length 1 it gives 0.75 at t = 1.25 and 0.5 at t = 2.5.
float PingPong(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    const float cycle = std::fmod(t, 2.0f * length);
    return length - std::fabs(cycle - length);
}

} // namespace

void HeroShaderController::DeclareFields(engine::FieldSet<HeroShaderController>& fields) {
    fields.Add("blendTime", &HeroShaderController::blendTime)
        .Add("blinkWaitTime", &HeroShaderController::blinkWaitTime)
        .Add("blendEnabled", &HeroShaderController::blendEnabled);
}

void HeroShaderController::Start() {
    Write(-1.0f);
}

// Writing at once gives a torso swapped in during a power-up the current look without waiting for
// Update.
void HeroShaderController::SetMaterial(engine::MaterialId value) {
    material = value;
    Write(BlendPhase());
}

float HeroShaderController::BlendPhase() const {
    if (!blendEnabled) return -1.0f;
    if (!blinkActive) return 0.0f;
    return blendTime > 0.0f ? PingPong(time, blendTime) / blendTime : 0.0f;
}

void HeroShaderController::Update() {
    const float dt = GetTime().deltaTime();
    if (mRoutineRunning) {
        // The blink loop: blinking for twice the blend time, then still for the wait time.
        const float on = 2.0f * blendTime;
        // With a 1 s blend and 1.5 s wait, a cycle blinks for 2 s and rests for 1.5 s; time
        // restarts with it.
        if (mRoutineSeconds == 0.0f) time = 0.0f;
        blinkActive = mRoutineSeconds < on;
        mRoutineSeconds += dt;
        if (mRoutineSeconds >= on + blinkWaitTime) mRoutineSeconds = 0.0f;
    }
    Write(BlendPhase());
    // Advanced after the write, so a blink's first frame shows phase 0.
    if (blendEnabled && blinkActive) time += dt;
}

void HeroShaderController::StartPowerup() {
    mRoutineRunning = true;
    mRoutineSeconds = 0.0f;
    time = 0.0f;
    blendEnabled = true;
}

void HeroShaderController::StopPowerup() {
    mRoutineRunning = false;
    blinkActive = false;
    blendEnabled = false;
    Write(-1.0f);
}

void HeroShaderController::Write(float phase) {
    if (!material.IsValid()) return;
    if (auto* system = GetWorld().Service<engine::RenderSystem>()) {
        system->Device().SetMaterialValue(material, kBlendPhase, {phase, 0.0f, 0.0f, 0.0f});
    }
}
