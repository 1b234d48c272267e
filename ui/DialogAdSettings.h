#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/IWindow.h"

#include <functional>
#include <string>

namespace engine {
class Button;
template <class T> class MethodSet;
}
class DimController;

// The advertising-consent dialog: yes or no, stored as the consent. Its close button shows only once
// a consent is stored: on first launch the player must answer.
class DialogAdSettings : public engine::Component, public IWindow {
public:
    static constexpr const char* kTypeName = "DialogAdSettings";
    using Callback = std::function<void(bool settingsUpdated)>;

    Callback OnClosedCallback;
    std::string screen;
    engine::Ref<DimController> dimController;
    engine::Ref<engine::Button> closeButton;

    static void DeclareFields(engine::FieldSet<DialogAdSettings>& fields);
    static void DeclareMethods(engine::MethodSet<DialogAdSettings>& methods);

    void Start() override;
    void OnClose() override;
    [[nodiscard]] bool IgnoreBackButton() override { return false; }
    void OnBackButton() override { OnClose(); }

    void Open(const std::string& openedFrom, Callback callback, DimController* dim);
    void OnYes();
    void OnNo();
    void Close(bool settingsUpdated);
};
