#pragma once

#include "engine/assets/Color.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <functional>

namespace engine {
class CanvasGroup;
}

// A full-screen cover that fades in and out while one view replaces another (real time): the
// intermediate callback runs while the screen is covered, the ready callback at the end.
class ViewTransition : public engine::Component {
public:
    static constexpr const char* kTypeName = "ViewTransition";
    using Callback = std::function<void()>;

    float transitionTimeSec = 0.4f;
    engine::Ref<engine::CanvasGroup> intermediateImage;

    static void DeclareFields(engine::FieldSet<ViewTransition>& fields);

    virtual void SetColor(const engine::Color& color);
    virtual void ChangeState(Callback intermediateCallback, Callback readyCallback);
    void ShowView(Callback intermediateCallback, Callback readyCallback);
    void HideView(Callback intermediateCallback, Callback readyCallback);
};
