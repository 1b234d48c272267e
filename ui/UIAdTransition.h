#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "services/IAdTransition.h"

namespace engine {
class CanvasGroup;
}

// The cover faded in before a video advert and out after it. It fades on real time: the video
// facade stops game time while the advert plays.
class UIAdTransition : public engine::Component, public IAdTransition {
public:
    static constexpr const char* kTypeName = "UIAdTransition";
    static constexpr float kFadeSeconds = 0.2f;

    engine::Ref<engine::CanvasGroup> canvasGroup;

    static void DeclareFields(engine::FieldSet<UIAdTransition>& fields);

    void Show(Callback callback) override;
    void Hide(Callback callback) override;
    void HideImmediate();
    void Deactivate();
};
