#pragma once

#include "core/Singleton.h"
#include "engine/assets/Color.h"
#include "engine/assets/FieldSet.h"
#include "engine/render/ColorGradingLut.h"
#include "engine/tween/TweenHandle.h"

#include <optional>

namespace engine {
class RenderDevice;
}

// The game-over look of the run camera's colour grading, as data: the table is generated from it
// when the manager wakes. Saturation 1 and a white tint at brightness 1 leave colours as they are.
struct GameoverLookRecord {
    int size = 16;
    float saturation = 0.25f;
    engine::Color tint{0.85f, 0.8f, 0.95f, 1.0f};
    float brightness = 0.85f;

    static void DeclareFields(engine::FieldSet<GameoverLookRecord>& fields);
    // The graded colour of one input colour (components 0..1).
    [[nodiscard]] glm::vec3 Apply(const glm::vec3& color) const;
};

// Fades the run camera's colour grading into the game-over look and out again, and switches the
// grading off behind a continue advert. One per run scene, on the main camera.
class CameraToneMapping : public Singleton<CameraToneMapping> {
public:
    static constexpr float kFadeSeconds = 0.5f;

    GameoverLookRecord textureLUTGameover;

    static void DeclareFields(engine::FieldSet<CameraToneMapping>& fields);

    void Awake() override;
    void OnDestroy() override;

    // Into the game-over look (enable) or back out of it, over half a second.
    void SetGameOver(bool enable);
    // The whole grading effect on or off at once (around a continue advert).
    void SetPostProcessEnabled(bool enable);
    // The power-up has no look of its own.
    void SetPowerup(bool enable);

    [[nodiscard]] bool IsEffectEnabled() const { return mEffectEnabled; }
    [[nodiscard]] bool IsLutEnabled() const { return mLutEnabled; }
    [[nodiscard]] float Contribution() const { return mContribution; }
    [[nodiscard]] const std::optional<engine::ColorGradingLut>& GameoverLut() const { return mLut; }

private:
    void Apply();
    [[nodiscard]] engine::RenderDevice* Device() const;

    std::optional<engine::ColorGradingLut> mLut;
    engine::TweenHandle mFade;
    bool mEffectEnabled = false;
    bool mLutEnabled = false;
    float mContribution = 0.0f;
};
