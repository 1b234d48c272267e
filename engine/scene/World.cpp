/*
 * Owns the game objects and drives their components through creation, activation, the frame phases
 * and destruction. Objects and components sit in a slot table whose generations let stored
 * references notice that their target is gone. Frame runs starts, fixed steps, Update, routines,
 * LateUpdate and the render hooks in that order, then carries out the queued destruction. Enabled
 * components stand in one list for each phase they override; the lists hold raw pointers, so a
 * component must leave them before it is freed. Callbacks can re-enter these methods, so state
 * flags are set before a callback runs.
 */
#include "engine/scene/World.h"

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

namespace {
// Indices of World::mPhases.
constexpr size_t kPhaseFixedUpdate = 0;
constexpr size_t kPhaseUpdate = 1;
constexpr size_t kPhaseLateUpdate = 2;
constexpr size_t kPhasePause = 3;
constexpr size_t kPhaseFocus = 4;
} // namespace

Object* ResolveObject(World* world, ObjectId id) { return world ? world->Resolve(id) : nullptr; }

World::World(TypeRegistry& types, Time& time) : mTypes(types), mTime(time) {
    mSlots.reserve(4096);
    mFreeSlots.reserve(4096);
    // Effects and dropped coins become roots while a run is warm; the list grows past this only
    // in an unusually crowded scene.
    mRoots.reserve(1024);
    // Listed in the order of the kPhase constants above, since both index mPhases. Swapping two
    // entries would make the Update walk, for example, visit components that override LateUpdate.
    constexpr std::array<uint32_t, kPhaseCount> kPhaseHooks{kHookFixedUpdate, kHookUpdate, kHookLateUpdate,
                                                            kHookPause, kHookFocus};
    for (size_t phase = 0; phase < kPhaseCount; ++phase) {
        mPhases[phase].Hook = kPhaseHooks[phase];
        mPhases[phase].Entries.reserve(1024);
    }
    mPendingStarts.reserve(1024);
    mStartScratch.reserve(1024);
    mTreeScratch.reserve(256);
    mDestroyTree.reserve(256);
    mFreeTree.reserve(256);
    mPendingDestroy.reserve(64);
    mEndObjects.reserve(64);
    mPendingComponentDestroy.reserve(64);
    mEndComponents.reserve(64);
    mScenes.push_back({kDontDestroyScene, "DontDestroyOnLoad"});
    mActiveScene = CreateScene("");
}

World::~World() {
    // Routines go first, while everything their locals may touch still exists.
    mScheduler.Clear();
    // Every object still gets its disable and destroy callbacks, so whatever subscribed to something
    // that outlives the world (a class-wide event) unsubscribes before its memory goes. Callbacks
    // that make or destroy more objects get a bounded number of further rounds.
    for (int round = 0; round < 8 && !mRoots.empty(); ++round) {
        // Refs, not pointers: destroying one root can run callbacks that destroy another in this
        // list, whose ref then yields null.
        std::vector<Ref<GameObject>> roots(mRoots.begin(), mRoots.end());
        for (const Ref<GameObject>& ref : roots) {
            if (GameObject* root = ref.Get()) DestroyNow(*root);
        }
        RunEndOfFrame();
        mScheduler.Clear();
    }
    // What still exists after eight rounds is freed without callbacks. The copy is needed because
    // FreeTree erases each root from mRoots while the loop runs.
    std::vector<GameObject*> remaining = mRoots;
    for (GameObject* root : remaining) FreeTree(*root);
    mRoots.clear();
}

// ---- object table ---------------------------------------------------------------------------

void World::Register(Object& object) {
    uint32_t slot;
    // A reused slot keeps the generation Unregister left there, so the new object's id differs
    // from its predecessor's.
    if (!mFreeSlots.empty()) {
        slot = mFreeSlots.back();
        mFreeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(mSlots.size());
        mSlots.push_back({});
    }
    mSlots[slot].Pointer = &object;
    object.mWorld = this;
    object.mId = {slot, mSlots[slot].Generation};
}

// Raising the generation makes ids already handed out stale. If slot 5 is freed at generation 3 it
// moves to 4, so a ref holding {5, 3} stays null even after a new object takes the slot as {5, 4}.
void World::Unregister(Object& object) {
    Slot& slot = mSlots[object.mId.Slot];
    slot.Pointer = nullptr;
    ++slot.Generation;
    mFreeSlots.push_back(object.mId.Slot);
}

void World::RegisterComponent(Component& component) { Register(component); }

Object* World::Resolve(ObjectId id) const {
    if (id.Slot >= mSlots.size()) return nullptr;
    const Slot& slot = mSlots[id.Slot];
    return slot.Generation == id.Generation ? slot.Pointer : nullptr;
}

// ---- creation ---------------------------------------------------------------------------------

GameObject& World::CreateObjectUnderConstruction(std::string name, Transform* parent, int scene) {
    // Held by raw pointer; FreeTree deletes it. The constructing mark holds back Awake and
    // OnEnable until FinishConstruction, so components and children can be attached first.
    auto* object = new GameObject();
    Register(*object);
    object->mName = std::move(name);
    object->mConstructing = true;
    object->mActiveInHierarchy = false;
    if (parent != nullptr) {
        // Linked directly, so OnParentChanged does not run; this branch and the one below do its
        // scene and root bookkeeping themselves.
        object->mTransform.mParent = parent;
        parent->mChildren.push_back(&object->mTransform);
        object->mScene = parent->GetGameObject().SceneHandle();
    } else {
        object->mScene = scene;
        mRoots.push_back(object);
    }
    ++mLiveObjects;
    return *object;
}

void World::FinishConstruction(GameObject& root) {
    mTreeScratch.clear();
    CollectTree(root, mTreeScratch);
    // The marks are cleared across the whole tree before the first callback, since Activate skips
    // constructing children and OnComponentAttached holds back their components. The shared
    // scratch buffer is also finished with by then, as callbacks may reuse it through Destroy or
    // CreateObject.
    for (GameObject* object : mTreeScratch) object->mConstructing = false;
    Transform* parent = root.GetTransform().Parent();
    const bool parentActive = parent == nullptr || parent->GetGameObject().ActiveInHierarchy();
    if (root.mActiveSelf && parentActive) Activate(root);
}

GameObject& World::CreateObject(std::string name, Transform* parent, bool active) {
    GameObject& object = CreateObjectUnderConstruction(std::move(name), parent, mActiveScene);
    object.mActiveSelf = active;
    FinishConstruction(object);
    return object;
}

void World::OnComponentAttached(Component& component) {
    // Numbered even when the object is inactive or under construction, so RunPendingStarts can
    // order Start calls by attachment rather than by enabling.
    component.mSequence = mNextSequence++;
    GameObject& object = component.GetGameObject();
    if (object.mConstructing || !object.mActiveInHierarchy) return;
    component.mAwoken = true;
    component.Awake();
    // Awake may have disabled the component, deactivated its object or already led to its
    // enabling, so each condition is tested again.
    if (component.mEnabled && !component.mEnabledCalled && object.mActiveInHierarchy) EnableComponent(component);
}

// ---- activation -------------------------------------------------------------------------------

void World::EnableComponent(Component& component) {
    // Set before OnEnable so that a callback which toggles the component or its object sees the
    // true state and does not enable it twice.
    component.mEnabledCalled = true;
    AddActive(component);
    // mStartQueued keeps a component that is switched off and on before its first Start from being
    // queued twice.
    if (!component.mStarted && !component.mStartQueued) {
        component.mStartQueued = true;
        mPendingStarts.push_back(Ref<Component>(&component));
    }
    component.OnEnable();
}

// The component leaves the phase lists before OnDisable runs, so one disabled in the middle of a
// phase, before its turn, is already skipped in that phase.
void World::DisableComponent(Component& component) {
    component.mEnabledCalled = false;
    RemoveActive(component);
    component.OnDisable();
}

// Parents come up before children. Each component gets Awake directly followed by OnEnable; a
// disabled one still gets Awake.
void World::Activate(GameObject& object) {
    object.mActiveInHierarchy = true;
    // Components may be added while we walk; those run their own creation step.
    for (size_t i = 0; i < object.mComponents.size(); ++i) {
        // A callback may have deactivated the object. Deactivate has then already undone what was
        // enabled, so the rest must not come up.
        if (!object.mActiveInHierarchy) return;
        Component& component = *object.mComponents[i];
        if (component.IsDestroying()) continue;
        if (!component.mAwoken) {
            component.mAwoken = true;
            component.Awake();
        }
        if (component.mEnabled && !component.mEnabledCalled && object.mActiveInHierarchy) EnableComponent(component);
    }
    for (size_t i = 0; i < object.mTransform.mChildren.size(); ++i) {
        if (!object.mActiveInHierarchy) return;
        GameObject& child = object.mTransform.mChildren[i]->GetGameObject();
        // A child under construction is left to its own FinishConstruction, and one that a
        // callback has already activated is not walked again.
        if (child.mActiveSelf && !child.mActiveInHierarchy && !child.mConstructing) Activate(child);
    }
}

// The flag drops first, so OnComponentEnabledChanged ignores attempts to re-enable from OnDisable.
// StopAll is called for disabled components too, while CancelAllInvokes is left to destruction.
void World::Deactivate(GameObject& object) {
    object.mActiveInHierarchy = false;
    for (size_t i = 0; i < object.mComponents.size(); ++i) {
        Component& component = *object.mComponents[i];
        if (component.mEnabledCalled) DisableComponent(component);
        mScheduler.StopAll(component);
    }
    for (size_t i = 0; i < object.mTransform.mChildren.size(); ++i) {
        GameObject& child = object.mTransform.mChildren[i]->GetGameObject();
        if (child.mActiveInHierarchy) Deactivate(child);
    }
}

// Acts just on a change of the combined state: an object with mActiveSelf true under an inactive
// parent stays down until Activate reaches it from that parent.
void World::RefreshHierarchy(GameObject& object, bool parentActive) {
    if (object.mConstructing) return;
    const bool shouldBeActive = object.mActiveSelf && parentActive;
    if (shouldBeActive && !object.mActiveInHierarchy) {
        Activate(object);
    } else if (!shouldBeActive && object.mActiveInHierarchy) {
        Deactivate(object);
    }
}

void World::OnActiveChanged(GameObject& object) {
    Transform* parent = object.GetTransform().Parent();
    RefreshHierarchy(object, parent == nullptr || parent->GetGameObject().ActiveInHierarchy());
}

void World::OnParentChanged(GameObject& object, bool /*wasActiveInHierarchy*/) {
    Transform* parent = object.GetTransform().Parent();
    // An object belongs in mRoots exactly while it has no parent. A move from one parent to
    // another takes neither branch.
    auto rootIt = std::find(mRoots.begin(), mRoots.end(), &object);
    if (parent != nullptr && rootIt != mRoots.end()) {
        mRoots.erase(rootIt);
    } else if (parent == nullptr && rootIt == mRoots.end()) {
        mRoots.push_back(&object);
    }
    // An object moved out to root level keeps the scene it had, as there is no new parent to take
    // one from.
    if (parent != nullptr) object.mScene = parent->GetGameObject().SceneHandle();
    // Destruction takes the tree as it is at the end of the frame: an object moved under one being
    // destroyed goes with it, one taken out of such a tree stays (unless destroyed itself).
    if (parent != nullptr && parent->GetGameObject().IsDestroying()) {
        MarkDestroying(object, true);
    } else if (object.IsDestroying()) {
        MarkDestroying(object, false);
    }
    RefreshHierarchy(object, parent == nullptr || parent->GetGameObject().ActiveInHierarchy());
}

// Objects that are merely marked are not in this list, which tells an object destroyed in its own
// right from one going down with its parent.
bool World::IsPendingDestroy(const GameObject& object) const {
    return std::any_of(mPendingDestroy.begin(), mPendingDestroy.end(),
                       [&](const Ref<GameObject>& ref) { return ref.RawId() == object.Id(); });
}

void World::MarkDestroying(GameObject& object, bool destroying) {
    // A subtree destroyed in its own right keeps its mark.
    if (!destroying && IsPendingDestroy(object)) return;
    object.mDestroying = destroying;
    for (auto& c : object.mComponents) {
        // A component queued by itself stays marked when its object is released. With A and B on
        // an object and B queued, leaving a destroyed tree clears A and keeps B.
        const bool own = std::any_of(mPendingComponentDestroy.begin(), mPendingComponentDestroy.end(),
                                     [&](const Ref<Component>& ref) { return ref.RawId() == c->Id(); });
        c->mDestroying = destroying || own;
    }
    for (Transform* child : object.mTransform.mChildren) MarkDestroying(child->GetGameObject(), destroying);
}

void World::OnComponentEnabledChanged(Component& component) {
    if (!component.GetGameObject().mActiveInHierarchy || component.IsDestroying()) return;
    if (component.mEnabled && !component.mEnabledCalled) {
        EnableComponent(component);
    } else if (!component.mEnabled && component.mEnabledCalled) {
        DisableComponent(component);
    }
}

// The phase lists never reorder or shrink while a phase walks them: a component leaving one only
// nulls its entry, and the nulls are dropped by the compaction after the phase.
void World::AddActive(Component& component) {
    component.mInActive = true;
    for (size_t phase = 0; phase < kPhaseCount; ++phase) {
        PhaseList& list = mPhases[phase];
        if ((component.mHooks & list.Hook) == 0) continue;
        // Remembers the position so RemoveActive can null the entry without a search. mHooks must
        // not change while the component is listed, because RemoveActive uses it to decide which
        // slots are valid.
        component.mPhaseSlots[phase] = static_cast<uint32_t>(list.Entries.size());
        list.Entries.push_back(&component);
    }
}

void World::RemoveActive(Component& component) {
    // Guards the repeat call that comes through ForgetActive after a component was disabled, when
    // its stored slots may already belong to others.
    if (!component.mInActive) return;
    component.mInActive = false;
    for (size_t phase = 0; phase < kPhaseCount; ++phase) {
        PhaseList& list = mPhases[phase];
        if ((component.mHooks & list.Hook) == 0) continue;
        list.Entries[component.mPhaseSlots[phase]] = nullptr;
        list.HasHoles = true;
    }
}

void World::CompactActive() {
    // Never while a phase walks the lists: it holds indices into them.
    if (mIteratingActive > 0) return;
    for (size_t phase = 0; phase < kPhaseCount; ++phase) {
        PhaseList& list = mPhases[phase];
        if (!list.HasHoles) continue;
        // Packs the survivors in place and in order; the write position cannot pass the read
        // position. Entries A, null, B, C become A, B, C, so B's slot goes from 2 to 1 and C's
        // from 3 to 2.
        size_t kept = 0;
        for (Component* component : list.Entries) {
            if (component == nullptr) continue;
            component->mPhaseSlots[phase] = static_cast<uint32_t>(kept);
            list.Entries[kept++] = component;
        }
        list.Entries.resize(kept);
        list.HasHoles = false;
    }
}

// A component about to be freed: no list may keep a pointer to it, and none needs to read it.
void World::ForgetActive(Component& component) { RemoveActive(component); }

// ---- frame ------------------------------------------------------------------------------------

void World::SyncClocks() {
    // The scheduler is handed clock values as arguments, so this is called again after mTime has
    // moved.
    mScheduler.SetClocks(mTime.time(), mTime.unscaledTime(), static_cast<uint64_t>(mTime.frameCount()));
}

void World::RunHooks(FramePhase phase) {
    for (size_t i = 0; i < mHooks.size(); ++i) {
        if (mHooks[i].first == phase) mHooks[i].second();
    }
}

void World::AddPhaseHook(FramePhase phase, std::function<void()> hook) { mHooks.emplace_back(phase, std::move(hook)); }

// BeginFrame says how many fixed steps to run; with zero that phase is skipped. Starts come before
// the phases because ForEachActive passes over components that have not started. Objects queued by
// Destroy during the frame still exist when the Render hooks run.
void World::Frame(double realSeconds) {
    const int steps = mTime.BeginFrame(realSeconds);
    SyncClocks();
    RunHooks(FramePhase::BeforeStarts);
    RunPendingStarts();
    RunFixedSteps(steps);
    RunUpdate();
    RunRoutines();
    RunLateUpdate();
    RunHooks(FramePhase::AfterLateUpdate);
    RunHooks(FramePhase::Render);
    RunEndOfFrame();
    RunHooks(FramePhase::EndOfFrame);
}

void World::RunPendingStarts() {
    mStartScratch.clear();
    // Swapping lets Start callbacks enable further components without disturbing this walk; those
    // gather in mPendingStarts and start on the next frame.
    mStartScratch.swap(mPendingStarts);
    std::sort(mStartScratch.begin(), mStartScratch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        const Component* x = a.Get();
        const Component* y = b.Get();
        // Dead refs sort to the end and count as equal to each other, which keeps the ordering
        // strict as std::sort demands.
        if (x == nullptr || y == nullptr) return x != nullptr;
        return x->mSequence < y->mSequence;
    });
    for (const Ref<Component>& ref : mStartScratch) {
        Component* component = ref.Get();
        if (component == nullptr) continue;
        // Cleared before the checks: a component that is disabled now leaves the queue unstarted
        // and can be queued afresh by EnableComponent.
        component->mStartQueued = false;
        if (component->mStarted || component->IsDestroying() || !component->IsActiveAndEnabled()) continue;
        component->mStarted = true;
        component->Start();
    }
    mStartScratch.clear();
}

template <class Call>
void World::ForEachActive(size_t phase, Call&& call) {
    // While this is above zero CompactActive does nothing, so indices hold even if a callback
    // sends a pause or focus event, which compacts at its end.
    ++mIteratingActive;
    std::vector<Component*>& entries = mPhases[phase].Entries;
    const size_t count = entries.size(); // components enabled during the phase wait for the next one
    for (size_t i = 0; i < count; ++i) {
        // Read by index each time, because enabling a component can grow the vector and move its
        // storage.
        Component* c = entries[i];
        if (c == nullptr || !c->mStarted) continue;
        call(*c);
    }
    --mIteratingActive;
}

void World::RunFixedSteps(int steps) {
    for (int step = 0; step < steps; ++step) {
        // A component first enabled during a step misses the frame's remaining steps, as it waits
        // for the next RunPendingStarts. One that had started before and is re-enabled joins the
        // next step.
        mTime.BeginFixedStep();
        SyncClocks();
        ForEachActive(kPhaseFixedUpdate, [](Component& c) { c.FixedUpdate(); });
        CompactActive();
        RunHooks(FramePhase::PhysicsStep);
        mScheduler.ResumeFixedStep();
        mTime.EndFixedStep();
        SyncClocks();
        CompactActive();
    }
}

void World::RunUpdate() {
    SyncClocks();
    ForEachActive(kPhaseUpdate, [](Component& c) { c.Update(); });
    CompactActive();
}

void World::RunRoutines() {
    SyncClocks();
    // Runs between Update and LateUpdate, so LateUpdate sees what routines and delayed calls did
    // this frame.
    mScheduler.ResumeFrame();
    mScheduler.RunInvokes();
    if (!mDelayedDestroy.empty()) {
        const double now = mTime.time();
        for (DelayedDestroy& entry : mDelayedDestroy) {
            // Destroy just marks and queues, so the object goes at the end of this same frame and
            // no callback can change the list during the loop. Resetting the ref marks the entry
            // for the erase below, which also drops entries whose object died earlier.
            if (entry.Due <= now) {
                if (GameObject* object = entry.Target.Get()) Destroy(*object);
                entry.Target.Reset();
            }
        }
        std::erase_if(mDelayedDestroy, [](const DelayedDestroy& e) { return e.Target.Get() == nullptr; });
    }
    CompactActive();
}

void World::RunLateUpdate() {
    ForEachActive(kPhaseLateUpdate, [](Component& c) { c.LateUpdate(); });
    CompactActive();
}

// Goes through the same kind of list as the frame phases, so a component that is disabled or has
// not started does not receive the event.
void World::SendApplicationPause(bool paused) {
    ForEachActive(kPhasePause, [paused](Component& c) { c.OnApplicationPause(paused); });
    CompactActive();
}

void World::SendApplicationFocus(bool focused) {
    ForEachActive(kPhaseFocus, [focused](Component& c) { c.OnApplicationFocus(focused); });
    CompactActive();
}

// ---- destruction ------------------------------------------------------------------------------

void World::Destroy(GameObject& object) {
    // Already marked as part of a destroyed tree is not enough: it may yet be taken out of it.
    if (object.IsDestroying() && IsPendingDestroy(object)) return;
    // Marks the whole tree at once but frees nothing; callbacks and memory wait for DestroyNow.
    mTreeScratch.clear();
    CollectTree(object, mTreeScratch);
    for (GameObject* o : mTreeScratch) {
        o->mDestroying = true;
        for (auto& c : o->mComponents) c->mDestroying = true;
    }
    mPendingDestroy.push_back(Ref<GameObject>(&object));
}

void World::Destroy(Component& component) {
    // A component marked merely through its object is still queued, because the object may be
    // moved out of the destroyed tree and the component must go regardless.
    if (component.IsDestroying() &&
        std::any_of(mPendingComponentDestroy.begin(), mPendingComponentDestroy.end(),
                    [&](const Ref<Component>& ref) { return ref.RawId() == component.Id(); })) {
        return;
    }
    component.mDestroying = true;
    mPendingComponentDestroy.push_back(Ref<Component>(&component));
}

void World::Destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        Destroy(object);
        return;
    }
    // The object is not marked until it is due. With a delay of 2 at time 10, Due is 12, and the
    // first RunRoutines whose time() has reached 12 queues it.
    mDelayedDestroy.push_back({Ref<GameObject>(&object), mTime.time() + delaySeconds});
}

void World::RunEndOfFrame() {
    // Destroy callbacks may destroy more; keep going until nothing is left (bounded, in case a
    // callback keeps making and destroying objects).
    for (int round = 0; round < 64 && (!mPendingDestroy.empty() || !mPendingComponentDestroy.empty()); ++round) {
        // Swapping with member buffers keeps both capacities, so a steady frame allocates nothing.
        mEndComponents.clear();
        mEndComponents.swap(mPendingComponentDestroy);
        for (const Ref<Component>& ref : mEndComponents) {
            if (Component* c = ref.Get()) DestroyComponentNow(*c);
        }
        mEndObjects.clear();
        mEndObjects.swap(mPendingDestroy);
        // With a parent and its child both queued in that order, destroying the parent frees the
        // child, whose ref then resolves to null and is skipped.
        for (const Ref<GameObject>& ref : mEndObjects) {
            if (GameObject* o = ref.Get()) DestroyNow(*o);
        }
    }
    CompactActive();
}

void World::CollectTree(GameObject& object, std::vector<GameObject*>& out) const {
    // Parents land before their children; FreeTree depends on this when it walks the list
    // backwards.
    out.push_back(&object);
    for (Transform* child : object.mTransform.mChildren) CollectTree(child->GetGameObject(), out);
}

void World::DestroyNow(GameObject& object) {
    // A destroy callback that destroys a whole scene at once nests here; only the outer call may
    // use the member buffer.
    std::vector<GameObject*> nested;
    std::vector<GameObject*>& tree = mDestroyDepth == 0 ? mDestroyTree : nested;
    ++mDestroyDepth;
    tree.clear();
    CollectTree(object, tree);
    for (GameObject* o : tree) {
        // Marked here as well because DestroySceneNow and the destructor come straight in without
        // Destroy.
        o->mDestroying = true;
        for (auto& c : o->mComponents) c->mDestroying = true;
    }
    // Disable first, then the destroy callbacks, while the whole tree can still be read.
    for (GameObject* o : tree) {
        const bool wasActive = o->mActiveInHierarchy;
        o->mActiveInHierarchy = false;
        for (size_t i = 0; i < o->mComponents.size(); ++i) {
            Component& c = *o->mComponents[i];
            if (wasActive && c.mEnabledCalled) DisableComponent(c);
            mScheduler.StopAll(c);
            mScheduler.CancelAllInvokes(c);
        }
    }
    for (GameObject* o : tree) {
        for (size_t i = 0; i < o->mComponents.size(); ++i) {
            Component& c = *o->mComponents[i];
            // OnDestroy pairs with Awake: a component whose object was never active gets neither.
            // Routines and invokes are cleared again since the callback may have begun new ones.
            if (c.mAwoken) c.OnDestroy();
            mScheduler.StopAll(c);
            mScheduler.CancelAllInvokes(c);
        }
    }
    --mDestroyDepth;
    FreeTree(object);
}

void World::FreeTree(GameObject& object) {
    // The tree is cut from its parent or from mRoots first, so neither still points at memory
    // about to go.
    if (Transform* parent = object.mTransform.mParent) {
        auto& siblings = parent->mChildren;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.mTransform), siblings.end());
        object.mTransform.mParent = nullptr;
    } else {
        auto it = std::find(mRoots.begin(), mRoots.end(), &object);
        if (it != mRoots.end()) mRoots.erase(it);
    }
    // Freeing runs no game code, so one buffer serves every call.
    std::vector<GameObject*>& tree = mFreeTree;
    tree.clear();
    CollectTree(object, tree);
    // All components leave the phase lists and the slot table before any object is deleted, so
    // refs to them already resolve to null during the deletes.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->mComponents) {
            ForgetActive(*c);
            Unregister(*c);
        }
    }
    // Backwards means children before parents: for A holding B holding C the list is A, B, C, and
    // C is deleted first. Child lists are cleared because by then they point at freed objects.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        o->mTransform.mChildren.clear();
        o->mTransform.mParent = nullptr;
        Unregister(*o);
        --mLiveObjects;
        delete o;
    }
}

void World::DestroyComponentNow(Component& component) {
    GameObject& object = component.GetGameObject();
    if (component.mEnabledCalled) DisableComponent(component);
    mScheduler.StopAll(component);
    mScheduler.CancelAllInvokes(component);
    if (component.mAwoken) component.OnDestroy();
    mScheduler.StopAll(component);
    mScheduler.CancelAllInvokes(component);
    // Must come before the erase, which frees the component, as both calls read its slots and id.
    ForgetActive(component);
    Unregister(component);
    auto& list = object.mComponents;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) list.erase(it); // frees it
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.GetTransform().Root()->GetGameObject();
    // Asking for a nested object moves its root to the kept scene. DestroySceneNow picks roots by
    // mScene, so it then passes this one over for other scenes.
    root.mScene = kDontDestroyScene;
}

// ---- finding ----------------------------------------------------------------------------------

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& o) {
        if (o.CompareTag(tag)) found = &o;
        return found == nullptr;
    }, false);
    return found;
}

void World::FindObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    ForEachObject([&](GameObject& o) {
        if (o.CompareTag(tag)) out.push_back(&o);
        return true;
    }, false);
}

GameObject* World::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    // For "Street/Props/Coin" the slash is at 6, so first is "Street" and the search below that
    // root gets "Props/Coin".
    const std::string_view first = nameOrPath.substr(0, slash);
    if (slash == std::string_view::npos) {
        GameObject* found = nullptr;
        ForEachObject([&](GameObject& o) {
            if (o.Name() == nameOrPath) found = &o;
            return found == nullptr;
        }, false);
        return found;
    }
    for (GameObject* root : mRoots) {
        if (root->ActiveInHierarchy() && root->Name() == first) {
            Transform* t = root->GetTransform().Find(nameOrPath.substr(slash + 1));
            // With several roots of the same name, a missing or inactive match moves the search on
            // to the next root.
            if (t != nullptr && t->GetGameObject().ActiveInHierarchy()) return &t->GetGameObject();
        }
    }
    return nullptr;
}

// ---- scenes -----------------------------------------------------------------------------------

int World::CreateScene(std::string name) {
    const int handle = mNextScene++;
    mScenes.push_back({handle, std::move(name)});
    return handle;
}

const std::string& World::SceneName(int scene) const {
    // An unknown handle gets this static string, so the returned reference is valid. A reference
    // to a real record may go stale when scenes are added or removed.
    static const std::string kNone;
    for (const SceneRecord& record : mScenes) {
        if (record.Handle == scene) return record.Name;
    }
    return kNone;
}

void World::RootsOfScene(int scene, std::vector<GameObject*>& out) const {
    for (GameObject* root : mRoots) {
        if (root->mScene == scene) out.push_back(root);
    }
}

void World::DestroySceneNow(int scene) {
    // Destroys at once instead of at the end of the frame. Refs are taken because a callback of
    // one root may destroy another.
    std::vector<GameObject*> roots;
    RootsOfScene(scene, roots);
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (const Ref<GameObject>& ref : refs) {
        if (GameObject* o = ref.Get()) DestroyNow(*o);
    }
    // The kept scene's record stays, since DontDestroyOnLoad goes on using its fixed handle.
    if (scene != kDontDestroyScene) {
        std::erase_if(mScenes, [scene](const SceneRecord& r) { return r.Handle == scene; });
    }
}

} // namespace engine
