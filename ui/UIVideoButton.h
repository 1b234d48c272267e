#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

#include <vector>

namespace engine {
class Button;
class Image;
class Text;
}

// Base of the buttons that offer a rewarded video: pressable only while a video is ready (and its
// placement not capped), drawn at half alpha while none is when hideWhenNoAd is set, and pulsing
// now and then to draw the eye (game time).
class UIVideoButton : public engine::Component {
public:
    static constexpr const char* kTypeName = "UIVideoButton";
    static constexpr float kPulseScale = 1.05f;
    static constexpr float kPulseSeconds = 0.1f;

    engine::Ref<engine::Image> highlightImage;
    std::vector<engine::Ref<engine::Image>> fadeOutImages;
    std::vector<engine::Ref<engine::Text>> fadeOutTexts;
    engine::Ref<engine::Button> button;
    bool hideWhenNoAd = false;

    static void DeclareFields(engine::FieldSet<UIVideoButton>& fields);

    void OnEnable() override;
    void OnDisable() override;

    [[nodiscard]] bool isVideoAdReady() const;
    [[nodiscard]] virtual bool IsCapOk() const { return true; }
    virtual void HandleOnAdsStateUpdated(bool ready);
    virtual void SetVisible(bool visible);
    void SetAnimationRoutine(bool enable);
    [[nodiscard]] bool IsPulsing() const { return mPulsing; }

protected:
    // The enable step: derived buttons run their own first, then this.
    virtual void EnableStep();

private:
    engine::Routine Pulse();
    void RestoreScale();

    // The facade subscribed to, so the same one is left when disabled.
    engine::Ref<engine::Component> mAds;
    engine::RoutineHandle mAnimationRoutine;
    bool mPulsing = false;
    bool mScaleKnown = false;
    glm::vec3 mScale{1.0f};
};
