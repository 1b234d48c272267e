#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "ui/IWindow.h"

#include <functional>

class ViewTransition;

// Base of the full-screen views: they fade in and out on their alpha group (real time), or open
// and close behind a transition. Input is off while a view animates.
class ViewHandler : public engine::Component, public IWindow {
public:
    static constexpr const char* kTypeName = "ViewHandler";
    using Callback = std::function<void()>;

    bool isActive = false;
    Callback OnClosedCallback;
    float fadeDuration = 0.3f;

    static void DeclareFields(engine::FieldSet<ViewHandler>& fields);

    void OnBackButton() override { OnClose(); }
    void OnClose() override { Close(); }
    [[nodiscard]] bool IgnoreBackButton() final { return false; }
    virtual void Open();
    virtual void Close();

    [[nodiscard]] bool isViewActive() const { return isActive; }
    void OpenWithViewTransition(ViewTransition& transition, Callback intermediateCallback, Callback readyCallback);
    void CloseWithViewTransition(ViewTransition& transition, Callback intermediateCallback, Callback readyCallback);
    void DisableView();
    void OpenImmediate();
    void CloseImmediate();
};
