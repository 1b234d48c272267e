// Template bodies of the scene classes, which need all of them complete. Each scene header includes
// this file at its end; the bodies are emitted once, by whichever include sees all three defined.
#if defined(SPLOTCHLY_SCENE_COMPONENT_DEFINED) && defined(SPLOTCHLY_SCENE_GAMEOBJECT_DEFINED) && \
    defined(SPLOTCHLY_SCENE_WORLD_DEFINED) && !defined(SPLOTCHLY_SCENE_INLINE_DONE)
#define SPLOTCHLY_SCENE_INLINE_DONE

#include "engine/scene/TypeRegistry.h"

namespace engine {

// Forwards to the owning object, so the search covers this component and its siblings. mGameObject
// is used unchecked and must be set by then.
template <class T> T* Component::GetComponent() const { return mGameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return mGameObject->GetComponentInParent<T>(includeInactive);
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return mGameObject->GetComponentInChildren<T>(includeInactive);
}


// Ownership goes to AttachComponent through the unique_ptr. The cast back to T* relies on it
// returning that same component.
template <class T> T* GameObject::AddComponent() {
    return static_cast<T*>(AttachComponent(std::unique_ptr<Component>(new T()), GetWorld().Types().template GetOrRegister<T>()));
}

// Matches by dynamic_cast, so T may be a base class or an interface; the first match in
// mComponents order wins.
template <class T> T* GameObject::GetComponent() const {
    for (const auto& component : mComponents) {
        if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
}

// Appends to out without clearing it, which lets the tree searches gather several objects into one
// vector.
template <class T> void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& component : mComponents) {
        if (auto* match = dynamic_cast<T*>(component.get())) out.push_back(match);
    }
}

// Starts at this object itself. An inactive object is passed over but does not end the climb, so
// an active parent of an inactive child can still supply the match.
template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &mTransform; t != nullptr; t = t->Parent()) {
        const GameObject& object = t->GetGameObject();
        if (!includeInactive && !object.ActiveInHierarchy()) continue;
        if (T* match = object.GetComponent<T>()) return match;
    }
    return nullptr;
}

// Depth first, this object before its children. Without includeInactive an inactive object hides
// its whole subtree.
template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !mActiveInHierarchy) return nullptr;
    if (T* match = GetComponent<T>()) return match;
    for (const Transform* child : mTransform.Children()) {
        if (T* match = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return match;
    }
    return nullptr;
}

template <class T> void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !mActiveInHierarchy) return;
    GetComponents<T>(out);
    for (const Transform* child : mTransform.Children()) {
        child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
}

// visit is handed down as an lvalue, so one callable keeps its state through the whole tree. It
// must not add or remove components on the object being visited, because the loop iterates
// mComponents live.
template <class T, class F> void GameObject::ForEachComponentInChildren(F&& visit, bool includeInactive) const {
    if (!includeInactive && !mActiveInHierarchy) return;
    for (const auto& component : mComponents) {
        if (auto* match = dynamic_cast<T*>(component.get())) visit(*match);
    }
    for (const Transform* child : mTransform.Children()) {
        child->GetGameObject().ForEachComponentInChildren<T>(visit, includeInactive);
    }
}

} // namespace engine

namespace engine {

// Returns false only when visit asked to stop, which unwinds the whole recursion. An object being
// destroyed returns true instead: its subtree is left out, but its siblings are still walked.
template <class F> bool WalkTree(GameObject& object, F& visit, bool includeInactive) {
    if (object.IsDestroying() && !includeInactive) return true;
    if (!visit(object)) return false;
    for (Transform* child : object.GetTransform().Children()) {
        GameObject& go = child->GetGameObject();
        if (!includeInactive && !go.ActiveInHierarchy()) continue;
        if (!WalkTree(go, visit, includeInactive)) return false;
    }
    return true;
}

template <class F> void World::ForEachObject(F&& visit, bool includeInactive) const {
    // Iterative pre-order walk over every root in scene order; visit returns false to stop.
    for (GameObject* root : mRoots) {
        // WalkTree tests the activity of children only, so a root has to be tested here.
        if (!includeInactive && !root->ActiveInHierarchy()) continue;
        if (!WalkTree(*root, visit, includeInactive)) return;
    }
}

// The visitor returns false on the first match, which ends the walk with found set.
template <class T> T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject([&](GameObject& object) {
        found = object.GetComponent<T>();
        return found == nullptr;
    }, includeInactive);
    return found;
}

template <class T> void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    ForEachObject([&](GameObject& object) {
        object.GetComponents<T>(out);
        return true;
    }, includeInactive);
}

} // namespace engine

#endif
