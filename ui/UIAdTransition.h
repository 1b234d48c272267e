#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "services/IAdTransition.h"

#include <functional>

namespace engine {
class CanvasGroup;
}

// The cover faded in before a video advert and out after it. It fades on real time: the video
// facade stops game time while the advert plays.
class UIAdTransition : public engine::Component, public IAdTransition {
public:
    static constexpr const char* kTypeName = "UIAdTransition";
    static constexpr float kFadeSeconds = 0.2f;
    using Callback = std::function<void()>;

    engine::Ref<engine::CanvasGroup> canvasGroup;

    static void DeclareFields(engine::FieldSet<UIAdTransition>& fields);

    // Becomes the video facade's cover.
    void Start() override;
    void OnDestroy() override;

    void Show(Callback callback) override;
    void Hide(Callback callback) override;
    void HideImmediate();
    void Deactivate();
};
