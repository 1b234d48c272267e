#pragma once

#include "core/Singleton.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class EventSystem;
}
class IWindow;

// The open windows in the order they were opened; the last is the topmost and gets the back key.
// It also owns the interface's one input switch (the current event system). A window already on
// the stack is not pushed twice.
class DialogStack : public Singleton<DialogStack> {
public:
    static void DeclareFields(engine::FieldSet<DialogStack>&) {}

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Both do nothing without a stack.
    static void Push(IWindow* window);
    static void Pop(IWindow* window);
    // Switches the interface's input event system; while it is off no widget reacts and the back
    // key is ignored. Takes the scene's current event system when the stack has none yet.
    static void SetInputEnabled(bool enabled);
    [[nodiscard]] static bool IsInputEnabled();

    [[nodiscard]] int Count() const { return static_cast<int>(stack.size()); }
    [[nodiscard]] IWindow* Top() const;

    std::vector<engine::Ref<engine::Component>> stack;
    static inline engine::Ref<engine::EventSystem> eventSystem;

private:
    void PushWindow(IWindow* window);
    void PopWindow(IWindow* window);
};
