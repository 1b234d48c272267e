#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"
#include "ui/IWindow.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
template <class T> class MethodSet;
class Transform;
}
class DimController;

// Base of the dialogs that slide in from the left over a dim layer. A close runs the close callback
// at once, slides the dialog out and deactivates it 0.61 s later (real time); close requests are
// ignored while it slides in. One close per showing: closing a closed dialog does nothing.
class DialogHandler : public engine::Component, public IWindow {
public:
    static constexpr const char* kTypeName = "DialogHandler";
    static constexpr float kHiddenX = -1300.0f;
    static constexpr float kSlideSeconds = 0.33f;
    static constexpr float kDeactivateSeconds = 0.61f;
    static constexpr float kDestroySeconds = 1.3f;
    static constexpr float kForceDestroySeconds = 1.0f;
    static constexpr const char* kDestroyMethod = "DoDestroy";
    static constexpr const char* kInstantiateError = "Error instantiating ad settings from settings ";
    using Callback = std::function<void()>;

    engine::Ref<DimController> dimController;
    Callback OnClosedCallback;
    bool destroyAfterClose = false;
    bool openRoutineRunning = false;

    static void DeclareFields(engine::FieldSet<DialogHandler>& fields);
    static void DeclareMethods(engine::MethodSet<DialogHandler>& methods);

    void OnBackButton() override;
    void OnClose() override;
    [[nodiscard]] bool IgnoreBackButton() override { return false; }
    virtual void Open2(DimController* dim);
    virtual void Open();
    virtual void Close();

    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] bool IsClosing() const { return mClosing; }
    void SetInvisible();
    void Close2(bool animateDialog);
    void CloseForce();
    void DoDestroy();

    // A copy of the dialog template at path under parent, and its T; nothing when the template does
    // not load or has no T (a copy without one is destroyed). Failures are logged and reported.
    template <class T>
    static T* InstantiateDialog(engine::World& world, std::string_view path, engine::Transform* parent);

private:
    engine::Routine DisablePanelDeleyed();
    static void ReportFailure(std::string_view what);

    engine::RoutineHandle mCloseRoutine;
    bool mClosing = false;
};

template <class T>
T* DialogHandler::InstantiateDialog(engine::World& world, std::string_view path, engine::Transform* parent) {
    engine::TemplateLoader* templates = world.Service<engine::TemplateLoader>();
    engine::GameObject* copy = templates != nullptr ? templates->Instantiate(path, parent) : nullptr;
    if (copy == nullptr) {
        ReportFailure("no dialog template " + std::string(path));
        return nullptr;
    }
    T* dialog = copy->GetComponent<T>();
    if (dialog == nullptr) {
        world.Destroy(*copy);
        ReportFailure("the template " + std::string(path) + " has no " + T::kTypeName);
        return nullptr;
    }
    return dialog;
}
