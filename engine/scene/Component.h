#pragma once

#include "engine/scene/MessageArg.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Time;
class TypeInfo;
struct Collision;
class Collider;

// Base of every behaviour attached to a game object. The world drives it through its life cycle:
//   Awake      once, when its object is first active in the hierarchy;
//   OnEnable   on every activation while enabled;
//   Start      once, at the beginning of the frame after it first became active and enabled;
//   FixedUpdate / Update / LateUpdate while active and enabled;
//   OnDisable  on every deactivation; OnDestroy at the end of the frame it was destroyed in.
// Overrides need not call the base. Routines and delayed calls belong to the component.
class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *mGameObject; }
    Transform& GetTransform() const;
    const std::string& Name() const;
    const TypeInfo* Type() const { return mType; }

    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Life cycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    // Contacts, after each physics step, on every component of the collider's object and of its
    // body's object (engine/components/Collision.h). Also on disabled components.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // Routines: run synchronously up to their first wait, then resume each frame after Update.
    // They stop when this component is destroyed or its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Delayed calls by method name (registered by the component's type), on game time.
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // Calls a registered method of this component by name; false when it has none of that name.
    bool CallMethod(std::string_view method, const MessageArg& arg = {});

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    Time& GetTime() const;

private:
    friend class World;
    friend class GameObject;
    friend class TemplateLoader;
    GameObject* mGameObject = nullptr;
    const TypeInfo* mType = nullptr;
    uint64_t mSequence = 0; // creation order: components starting in one frame start in this order
    uint32_t mHooks = 0;    // which hooks the type overrides, so the world skips the rest
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mStartQueued = false;
    bool mEnabledCalled = false; // OnEnable ran and OnDisable has not yet
    bool mInActive = false;      // in the world's phase lists (those of the hooks it has)
    // Where it sits in each of the world's phase lists it is in, so leaving one is a single write.
    std::array<uint32_t, 5> mPhaseSlots{};
};

// Flags telling the world which hooks a component type overrides (computed at compile time).
enum ComponentHook : uint32_t {
    kHookFixedUpdate = 1u << 0,
    kHookUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookStart = 1u << 3,
    kHookPause = 1u << 4,
    kHookFocus = 1u << 5,
};

template <class T>
constexpr uint32_t HooksOf() {
    uint32_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) hooks |= kHookStart;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>) hooks |= kHookPause;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)>) hooks |= kHookFocus;
    return hooks;
}

} // namespace engine

#define SPLOTCHLY_SCENE_COMPONENT_DEFINED
// The scene classes' template bodies need all three classes; the last one defined brings them in.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/scene/SceneInline.h"
