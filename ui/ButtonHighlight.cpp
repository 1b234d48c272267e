/*
 * Repeats a scale pulse and then a frame-by-frame shine until told to stop. SetAnimationRoutine
 * starts the routine and StopLoop ends it, also when the component is disabled; mRunning makes a
 * repeated start or stop do nothing. The routine looks at the button afresh on each round, so one
 * that stops being interactable rests and later resumes without a restart. The first run records
 * the resting scale that later pulses and StopLoop share.
 */
#include "ui/ButtonHighlight.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RefField.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

void ButtonHighlight::DeclareFields(engine::FieldSet<ButtonHighlight>& fields) {
    fields.Add("highlightImage", &ButtonHighlight::highlightImage).Add("sprites", &ButtonHighlight::sprites);
}

void ButtonHighlight::OnDisable() { StopLoop(); }

void ButtonHighlight::SetAnimationRoutine(bool enable) {
    if (enable) {
        if (mRunning || !GetGameObject().ActiveInHierarchy()) return;
        if (engine::Image* image = highlightImage.Get()) image->GetGameObject().SetActive(true);
        mRunning = true;
        mRoutine = StartRoutine(Loop());
    } else {
        StopLoop();
    }
}

void ButtonHighlight::StopLoop() {
    if (!mRunning) return;
    StopRoutine(mRoutine);
    mRunning = false;
    // The tween must go first: left alive, it would write over the scale restored below.
    if (auto* tweens = GetWorld().Service<engine::TweenManager>()) tweens->KillTarget(&GetGameObject());
    // The loop leaves the button at the scale it found.
    if (mScaleKnown) GetTransform().SetLocalScale(mScale);
    if (engine::Image* image = highlightImage.Get()) image->GetGameObject().SetActive(false);
}

engine::Routine ButtonHighlight::Loop() {
    // Measured once only, so a later start cannot take a half-finished pulse for the resting
    // scale.
    if (!mScaleKnown) {
        mScale = GetTransform().LocalScale();
        mScaleKnown = true;
    }
    if (button.Get() == nullptr) button.Reset(GetComponent<engine::Button>());
    while (true) {
        const engine::Button* b = button.Get();
        engine::TweenManager* tweens = GetWorld().Service<engine::TweenManager>();
        if (b != nullptr && b->interactable && tweens != nullptr) {
            // Twice up to 1.1 times and back.
            engine::UiTweens::Scale(*tweens, GetTransform(), mScale * 1.1f, 0.1f)
                .SetEase(engine::Ease::InOutCubic)
                .SetLoops(2, engine::LoopType::Yoyo);
            co_await engine::WaitForSeconds(0.4);
            co_await engine::WaitForSeconds(0.2);
            if (engine::Image* image = highlightImage.Get(); image != nullptr && !sprites.empty()) {
                image->SetEnabled(true);
                for (const std::string& frame : sprites) {
                    image->sprite = frame;
                    // At 60 frames per second, 30 sprites take about half a second.
                    co_await engine::WaitForSeconds(1.0 / kShineFramesPerSecond);
                }
                image->SetEnabled(false);
            }
            co_await engine::WaitForSeconds(0.2);
        }
        // Outside the check, so a round without an interactable button still suspends instead of
        // spinning.
        co_await engine::WaitForSeconds(3.0);
    }
}
