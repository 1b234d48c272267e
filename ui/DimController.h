#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/ui/PointerHandlers.h"

#include <functional>

class IWindow;

// The dim layer behind dialogs, on a full-screen image: shown at half alpha while at least one
// dialog uses it (a reference count), faded out and deactivated after the last one hides it. A
// click on it closes the window shown over it last, while that window is open.
class DimController : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "DimController";
    static constexpr float kShownAlpha = 0.5f;
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kDeactivateSeconds = 0.4f;
    using Callback = std::function<void()>;

    // True: clicks on any dim layer do nothing (dialogs that must be answered set it).
    static inline bool disableDimClick = false;

    bool enableRefCount = true;
    int refcount = 0;
    Callback ClickHandler;

    static void DeclareFields(engine::FieldSet<DimController>& fields);

    void Show(IWindow* dialog, bool animate);
    void Hide(bool animate);
    void HideImmediate();
    void OnClicked();
    void OnPointerClick(engine::PointerEventData& data) override;

    [[nodiscard]] bool IsDeactivationPending() const { return mOutPending; }
    [[nodiscard]] IWindow* Window() const;

private:
    engine::Routine DeactivateLater();
    void FadeTo(float alpha, float seconds);

    engine::Ref<engine::Component> mDialog;
    engine::RoutineHandle mOutRoutine;
    bool mOutPending = false;
};
