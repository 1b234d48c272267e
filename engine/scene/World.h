#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scheduler.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Transform;
class Time;
class TypeRegistry;
class TypeInfo;

// Points in the frame where other engine layers (physics, tweens, UI, drawing) do their work.
enum class FramePhase {
    BeforeStarts,   // scene loads and input have been applied
    PhysicsStep,    // once per fixed step, after FixedUpdate; contacts are dispatched here
    AfterLateUpdate, // tweens, then UI
    Render,
    EndOfFrame,     // after deferred destruction
};

// Owns every game object of the running game and drives the components' life cycle, one frame at a
// time: pending starts, fixed steps (fixed update, physics), update, routines and delayed calls,
// late update, tweens and UI, drawing, then the end-of-frame destruction.
class World {
public:
    World(TypeRegistry& types, Time& time);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    TypeRegistry& Types() const { return mTypes; }
    Time& GetTime() const { return mTime; }
    Scheduler& GetScheduler() { return mScheduler; }

    // Other engine layers register themselves here (physics world, tween manager, resources...).
    template <class T> void SetService(T* service) { mServices[std::type_index(typeid(T))] = service; }
    template <class T> T* Service() const {
        auto it = mServices.find(std::type_index(typeid(T)));
        return it == mServices.end() ? nullptr : static_cast<T*>(it->second);
    }

    // A new object in the active scene (or under parent), with its creation step run at once if
    // it is active in the hierarchy.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr, bool active = true);
    // Loaders build a whole tree first, then run its life cycle in one pass.
    GameObject& CreateObjectUnderConstruction(std::string name, Transform* parent, int scene);
    void FinishConstruction(GameObject& root);

    // Deferred to the end of the frame: until then the object still answers, but Ref::Exists() is false.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void Destroy(GameObject& object, float delaySeconds);
    // Moves the object's root into the scene that survives loads.
    void DontDestroyOnLoad(GameObject& object);

    // The whole frame, for tests and the headless loop: realSeconds is the frame's real duration.
    void Frame(double realSeconds);
    // Phase by phase, as Frame runs them (the app interleaves input and window work).
    void RunPendingStarts();
    void RunFixedSteps(int steps);
    void RunUpdate();
    void RunRoutines();
    void RunLateUpdate();
    void RunEndOfFrame();
    void AddPhaseHook(FramePhase phase, std::function<void()> hook);

    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

    // Finding. Orders are stable: scene order, then depth-first pre-order.
    GameObject* FindWithTag(std::string_view tag) const;
    void FindObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    // An active object by name, or by a path of names from a root ("Canvas/Panel").
    GameObject* Find(std::string_view nameOrPath) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<GameObject*>& RootObjects() const { return mRoots; }
    int ObjectCount() const { return mLiveObjects; }

    // Scenes: handles of the loaded scenes; 1 is the survive-loads scene, created with the world.
    static constexpr int kDontDestroyScene = 1;
    int CreateScene(std::string name);
    int ActiveScene() const { return mActiveScene; }
    void SetActiveScene(int scene) { mActiveScene = scene; }
    const std::string& SceneName(int scene) const;
    // Destroys every root object of the scene now (not deferred) and forgets the scene.
    void DestroySceneNow(int scene);
    void RootsOfScene(int scene, std::vector<GameObject*>& out) const;

    Object* Resolve(ObjectId id) const;

    // Called by GameObject and Component.
    void RegisterComponent(Component& component);
    void OnComponentAttached(Component& component);
    void OnComponentEnabledChanged(Component& component);
    void OnActiveChanged(GameObject& object);
    void OnParentChanged(GameObject& object, bool wasActiveInHierarchy);


private:
    struct Slot {
        Object* Pointer = nullptr;
        uint32_t Generation = 1;
    };
    struct SceneRecord {
        int Handle = 0;
        std::string Name;
    };
    struct DelayedDestroy {
        Ref<GameObject> Target;
        double Due = 0.0;
    };

    void Register(Object& object);
    void Unregister(Object& object);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void RefreshHierarchy(GameObject& object, bool parentActive);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void AddActive(Component& component);
    void RemoveActive(Component& component);
    void CompactActive();
    void ForgetActive(Component& component);
    bool IsPendingDestroy(const GameObject& object) const;
    void MarkDestroying(GameObject& object, bool destroying);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void FreeTree(GameObject& object);
    void CollectTree(GameObject& object, std::vector<GameObject*>& out) const;
    template <class F> void ForEachObject(F&& visit, bool includeInactive) const;
    template <class Call> void ForEachActive(size_t phase, Call&& call);
    void RunHooks(FramePhase phase);
    void SyncClocks();

    TypeRegistry& mTypes;
    Time& mTime;
    Scheduler mScheduler;
    std::unordered_map<std::type_index, void*> mServices;
    std::vector<Slot> mSlots;
    std::vector<uint32_t> mFreeSlots;
    std::vector<GameObject*> mRoots;
    // Per phase (fixed update, update, late update, pause, focus): the active and enabled components
    // that have that callback, in order of enabling. A component leaving one leaves a null behind,
    // dropped by the compaction at the end of the phase.
    static constexpr size_t kPhaseCount = 5;
    struct PhaseList {
        uint32_t Hook = 0;
        std::vector<Component*> Entries;
        bool HasHoles = false;
    };
    std::array<PhaseList, kPhaseCount> mPhases;
    std::vector<Ref<Component>> mPendingStarts;
    std::vector<Ref<Component>> mStartScratch;
    std::vector<Ref<GameObject>> mPendingDestroy;
    std::vector<Ref<Component>> mPendingComponentDestroy;
    std::vector<DelayedDestroy> mDelayedDestroy;
    std::vector<GameObject*> mTreeScratch;
    // End-of-frame destruction's buffers, kept so a steady frame allocates nothing.
    std::vector<Ref<Component>> mEndComponents;
    std::vector<Ref<GameObject>> mEndObjects;
    std::vector<GameObject*> mDestroyTree;
    std::vector<GameObject*> mFreeTree;
    int mDestroyDepth = 0;
    std::vector<std::pair<FramePhase, std::function<void()>>> mHooks;
    std::vector<SceneRecord> mScenes;
    int mNextScene = 2;
    int mActiveScene = 0;
    int mIteratingActive = 0;
    uint64_t mNextSequence = 1;
    int mLiveObjects = 0;
};

} // namespace engine

#define SPLOTCHLY_SCENE_WORLD_DEFINED
// The scene classes' template bodies need all three classes; the last one defined brings them in.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/scene/SceneInline.h"
