#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/MessageArg.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TypeInfo;

// A named node of a scene: transform, tag, layer, active flag and its components (which it owns).
// Created and destroyed only through the World; destruction is deferred to the end of the frame.
class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    const std::string& Tag() const { return mTag; }
    void SetTag(std::string tag) { mTag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return mTag == tag; }
    int Layer() const { return mLayer; }
    void SetLayer(int layer) { mLayer = layer; }
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return mActiveSelf; }
    bool ActiveInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return mTransform; }
    const Transform& GetTransform() const { return mTransform; }
    // The scene it belongs to (its root's scene).
    int SceneHandle() const;

    template <class T> T* AddComponent();
    Component* AddComponent(const TypeInfo& type);

    // First component of type T (or implementing interface T), in component order.
    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    // This object, then its parents; inactive objects are skipped unless includeInactive.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    // This object and its descendants in depth-first pre-order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // The same components in the same order, handed to visit(T&) one by one: nothing is collected.
    template <class T, class F> void ForEachComponentInChildren(F&& visit, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return mComponents; }

    // Calls the method of that name on every component that registered one; no receiver required.
    // Inactive objects receive nothing.
    void SendMessage(std::string_view method, const MessageArg& arg = {});
    // The same on this object, then on each of its parents.
    void SendMessageUpwards(std::string_view method, const MessageArg& arg = {});
    // The same on this object and all its descendants.
    void BroadcastMessage(std::string_view method, const MessageArg& arg = {});

private:
    friend class World;
    friend class Transform;
    friend class TemplateLoader;
    GameObject() : mTransform(*this) {}
    void OnParentChanged(bool wasActiveInHierarchy);
    Component* AttachComponent(std::unique_ptr<Component> component, const TypeInfo& type);

    std::string mName;
    std::string mTag = "Untagged";
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = false;
    bool mConstructing = false; // built by a loader: life cycle waits until the tree is complete
    int mScene = 0;
    Transform mTransform;
    std::vector<std::unique_ptr<Component>> mComponents;
};

} // namespace engine

#define SPLOTCHLY_SCENE_GAMEOBJECT_DEFINED
// The scene classes' template bodies need all three classes; the last one defined brings them in.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/scene/SceneInline.h"
