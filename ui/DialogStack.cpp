/*
 * Keeps the open windows in order and routes the back key. Windows enter and leave through the
 * static Push and Pop, which forward to the singleton; Update hands the key to the topmost one.
 * With no window open, the key goes to the scene's UI manager and, if that does not handle it, to
 * the quit dialog. The input switch and the back key check share one static event system
 * reference, so switching input off silences both.
 */
#include "ui/DialogStack.h"

#include "core/MySceneManager.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "ui/DialogManager.h"
#include "ui/DialogQuit.h"
#include "ui/IUIManager.h"
#include "ui/IWindow.h"

#include <algorithm>

namespace {

// A cross-cast between unrelated bases; it gives null for a null window and for one that is not a
// component.
engine::Component* AsComponent(IWindow* window) { return dynamic_cast<engine::Component*>(window); }

} // namespace

void DialogStack::Start() {
    if (eventSystem.Get() == nullptr) eventSystem.Reset(engine::EventSystem::Current(GetWorld()));
}

void DialogStack::OnDestroy() {
    stack.clear();
    eventSystem.Reset();
    Singleton<DialogStack>::OnDestroy();
}

IWindow* DialogStack::Top() const {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        // An entry whose window is gone casts to null, so the search goes on down to the nearest
        // living one.
        if (auto* window = dynamic_cast<IWindow*>(it->Get())) return window;
    }
    return nullptr;
}

void DialogStack::Push(IWindow* window) {
    if (instance != nullptr) instance->PushWindow(window);
}

void DialogStack::Pop(IWindow* window) {
    if (instance != nullptr) instance->PopWindow(window);
}

void DialogStack::PushWindow(IWindow* window) {
    engine::Component* component = AsComponent(window);
    if (component == nullptr) return;
    // Windows that went away are dropped on the way.
    stack.erase(std::remove_if(stack.begin(), stack.end(), [](const engine::Ref<engine::Component>& r) { return !r.Exists(); }),
                stack.end());
    for (const auto& entry : stack) {
        // A repeated push keeps the old position; it does not raise the window to the top.
        if (entry.Get() == component) return;
    }
    stack.emplace_back(component);
}

void DialogStack::PopWindow(IWindow* window) {
    engine::Component* component = AsComponent(window);
    for (auto it = stack.begin(); it != stack.end(); ++it) {
        // The window need not be the topmost; the order of the others stays.
        if (it->Get() == component) {
            stack.erase(it);
            return;
        }
    }
}

void DialogStack::SetInputEnabled(bool enabled) {
    engine::EventSystem* events = eventSystem.Get();
    if (events == nullptr && instance != nullptr) {
        events = engine::EventSystem::Current(instance->GetWorld());
        eventSystem.Reset(events);
    }
    if (events != nullptr) events->SetEnabled(enabled);
}

bool DialogStack::IsInputEnabled() {
    const engine::EventSystem* events = eventSystem.Get();
    // No event system counts as enabled, so the back key still works without one.
    return events == nullptr || events->Enabled();
}

void DialogStack::Update() {
    const engine::Input* input = GetWorld().Service<engine::Input>();
    if (input == nullptr || !input->IsBackKeyDown()) return;
    if (MySceneManager::instance != nullptr && MySceneManager::instance->isLoading()) return;
    if (!IsInputEnabled()) return;
    if (IWindow* top = Top()) {
        // A window that ignores the back button still uses it up, so the key does not fall through
        // to the quit dialog.
        if (!top->IgnoreBackButton()) top->OnBackButton();
        return;
    }
    if (IUIManager* ui = GetWorld().FindObjectOfType<IUIManager>(); ui != nullptr && ui->HandleBackButton()) return;
    if (DialogManager::instance != nullptr) DialogManager::instance->OpenQuitDialog();
}
