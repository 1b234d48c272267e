/*
 * Builds a colour table from the look record on waking and blends it over the picture through the
 * render device. SetGameOver loads the table and tweens the contribution, while two flags decide
 * whether the pass runs at all. State changes are kept in the members first and reach the device
 * through Apply.
 */
#include "run/CameraToneMapping.h"

#include "engine/components/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

void GameoverLookRecord::DeclareFields(engine::FieldSet<GameoverLookRecord>& fields) {
    fields.Add("size", &GameoverLookRecord::size)
        .Add("saturation", &GameoverLookRecord::saturation)
        .Add("tint", &GameoverLookRecord::tint)
        .Add("brightness", &GameoverLookRecord::brightness);
}

glm::vec3 GameoverLookRecord::Apply(const glm::vec3& color) const {
    // Rec. 709 luma: the grey a colour fades towards as it loses saturation.
    const float luma = glm::dot(color, glm::vec3(0.2126f, 0.7152f, 0.0722f));
    // With the defaults, pure red has luma 0.2126 and is muted to about (0.409, 0.159, 0.159);
    // tint and brightness then make it about (0.296, 0.108, 0.129).
    const glm::vec3 muted = glm::mix(glm::vec3(luma), color, saturation);
    return glm::clamp(muted * glm::vec3(tint.r, tint.g, tint.b) * brightness, 0.0f, 1.0f);
}

void CameraToneMapping::DeclareFields(engine::FieldSet<CameraToneMapping>& fields) {
    fields.Add("textureLUTGameover", &CameraToneMapping::textureLUTGameover);
}

void CameraToneMapping::Awake() {
    Singleton<CameraToneMapping>::Awake();
    const GameoverLookRecord look = textureLUTGameover;
    mLut = engine::ColorGradingLut::FromFunction(look.size, [&look](const glm::vec3& c) { return look.Apply(c); });
    if (engine::RenderDevice* device = Device()) {
        const engine::ColorGradingSettings& grading = device->GetColorGrading();
        // The device reports a single switch, so both flags start from it.
        mEffectEnabled = grading.IsEnabled;
        mLutEnabled = grading.IsEnabled;
        mContribution = grading.Contribution;
    }
}

void CameraToneMapping::OnDestroy() {
    // Stops the fade from running on after its owner; its callbacks also check their Ref before
    // touching this object.
    if (engine::TweenManager* tweens = GetWorld().Service<engine::TweenManager>()) tweens->Kill(mFade);
    Singleton<CameraToneMapping>::OnDestroy();
}

void CameraToneMapping::SetGameOver(bool enable) {
    engine::RenderDevice* device = Device();
    if (device != nullptr && mLut) device->SetColorGradingLut(*mLut);
    // Both flags go on for either direction, since a fade out also needs the pass running until
    // its contribution reaches 0.
    mEffectEnabled = true;
    mLutEnabled = true;
    // A fade starts from the opposite end, not from the current value, so a call in the middle of
    // another fade jumps to that end first.
    mContribution = enable ? 0.0f : 1.0f;
    Apply();

    engine::TweenManager* tweens = GetWorld().Service<engine::TweenManager>();
    // With no tween service the end state is set at once, with the same values a completed fade
    // leaves.
    if (tweens == nullptr) {
        mContribution = enable ? 1.0f : 0.0f;
        mLutEnabled = enable;
        mEffectEnabled = enable;
        Apply();
        return;
    }
    // An earlier fade would write the same contribution, and its completion could set the flags
    // for the wrong direction.
    tweens->Kill(mFade);
    engine::Ref<CameraToneMapping> self(this);
    mFade = tweens
                ->Value(mContribution, enable ? 1.0f : 0.0f, kFadeSeconds,
                        [self](float contribution) {
                            if (CameraToneMapping* tone = self.Get()) {
                                tone->mContribution = contribution;
                                tone->Apply();
                            }
                        })
                .SetEase(engine::Ease::InOutQuad)
                .SetTarget(this)
                .OnComplete([self, enable] {
                    if (CameraToneMapping* tone = self.Get()) {
                        // Only here does a fade out switch the pass off, once nothing of the look
                        // is left to see.
                        tone->mLutEnabled = enable;
                        tone->mEffectEnabled = enable;
                        tone->Apply();
                    }
                });
}

void CameraToneMapping::SetPostProcessEnabled(bool enable) {
    // The table flag and contribution are kept, so switching back on brings back the same look. A
    // running fade is not stopped, and its completion overwrites this flag.
    mEffectEnabled = enable;
    Apply();
}

void CameraToneMapping::SetPowerup(bool /*enable*/) {}

void CameraToneMapping::Apply() {
    // The device has one switch: the pass runs when both the effect and its table are on.
    if (engine::RenderDevice* device = Device()) {
        device->SetColorGrading({mEffectEnabled && mLutEnabled, mContribution});
    }
}

engine::RenderDevice* CameraToneMapping::Device() const {
    engine::RenderSystem* render = GetWorld().Service<engine::RenderSystem>();
    return render != nullptr ? &render->Device() : nullptr;
}
