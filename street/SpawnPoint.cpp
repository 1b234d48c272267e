/*
 * Pulses a spawn point's marker image and fades it out when the runner gets near. The pulse
 * routine writes only the image's scale and Update only its color, so the two run side by side on
 * one renderer. tutorialImageVisible switches Update from watching the distance to fading, and
 * nothing here sets it back.
 */
#include "street/SpawnPoint.h"

#include "engine/components/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "street/RoomGenerator.h"

#include <cmath>

namespace {

float EaseInOutCubic(float t) {
    // The halves meet at 0.5: t = 0.25 gives 4 * 0.015625 = 0.0625, and t = 0.75 gives 1 - 0.125 *
    // 0.5 = 0.9375.
    return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) * 0.5f;
}

} // namespace

void SpawnPoint::DeclareFields(engine::FieldSet<SpawnPoint>& fields) {
    fields.Add("type", &SpawnPoint::type)
        .Add("noticeDistanceFixed", &SpawnPoint::noticeDistanceFixed)
        .Add("tutorialImage", &SpawnPoint::tutorialImage)
        .Add("tutorialImageVisible", &SpawnPoint::tutorialImageVisible)
        .Add("targetArrows", &SpawnPoint::targetArrows);
}

glm::vec2 SpawnPoint::point() const {
    const glm::vec3 position = GetTransform().Position();
    return {position.x, position.z};
}

void SpawnPoint::Start() {
    if (tutorialImage.Get() != nullptr && tutorialImageVisible) {
        StartRoutine(Pulse());
    }
}

void SpawnPoint::Update() {
    engine::MeshRenderer* image = tutorialImage.Get();
    if (image == nullptr) {
        return;
    }
    if (tutorialImageVisible) {
        const engine::GameObject* runner = RoomGenerator::FindRunner(GetWorld());
        // The difference is signed, so a runner already past the point also triggers the fade.
        // With the point at z = 50, a runner at 41 gives 9 and starts it; one at 40 gives exactly
        // 10 and does not.
        if (runner != nullptr && GetTransform().Position().z - runner->GetTransform().Position().z < HIDE_DISTANCE) {
            tutorialImageVisible = false;
            mFadeLeft = kFadeSeconds;
            image->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
        }
        return;
    }
    if (mFadeLeft > 0.0f) {
        // Clamped so that the last write has alpha 0. With 0.375 s left the alpha is 0.375 / 0.75
        // = 0.5.
        mFadeLeft = std::max(0.0f, mFadeLeft - GetTime().deltaTime());
        image->SetColor(engine::Color{1.0f, 1.0f, 1.0f, mFadeLeft / kFadeSeconds});
    }
}

engine::Routine SpawnPoint::Pulse() {
    // The marker keeps pulsing for as long as it exists; it only fades once the runner is near.
    for (;;) {
        engine::MeshRenderer* image = tutorialImage.Get();
        if (image == nullptr) {
            co_return;
        }
        engine::Transform& target = image->GetTransform();
        const glm::vec3 rest = target.LocalScale();
        const glm::vec3 big = rest * kPulseScale;
        // The three passes grow, shrink and grow, so the marker stays enlarged through the pause.
        for (int loop = 0; loop < kPulseLoops; ++loop) {
            const bool growing = loop % 2 == 0;
            float elapsed = 0.0f;
            while (elapsed < kPulseSeconds) {
                co_await engine::NextFrame();
                // The image may go away during the wait, and target refers into it.
                if (tutorialImage.Get() == nullptr) co_return;
                elapsed += GetTime().deltaTime();
                const float t = EaseInOutCubic(std::min(elapsed / kPulseSeconds, 1.0f));
                target.SetLocalScale(growing ? rest + (big - rest) * t : big + (rest - big) * t);
            }
        }
        co_await engine::WaitForSeconds(kPulsePauseSeconds);
        if (tutorialImage.Get() == nullptr) co_return;
        // Each round reads rest anew; without this reset the marker would grow by 1.1 every round.
        target.SetLocalScale(rest);
    }
}
