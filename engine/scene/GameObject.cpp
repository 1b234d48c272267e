/*
 * Holds a node's active flag, layer and components, and delivers messages to them by name. State
 * changes are stored here first and then reported to the World, which runs the life cycle. Upward
 * and broadcast messages both go through SendMessage, so its rule that inactive objects receive
 * nothing holds for them too.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::~GameObject() = default;

void GameObject::SetLayerRecursively(int layer) {
    mLayer = layer;
    for (Transform* child : mTransform.Children()) child->GetGameObject().SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    if (mActiveSelf == active) return;
    mActiveSelf = active;
    // An object already being destroyed keeps the new flag but causes no activation work.
    if (IsDestroying()) return;
    GetWorld().OnActiveChanged(*this);
}

int GameObject::SceneHandle() const {
    // Only the root's mScene counts, so re-parenting a subtree moves it to another scene without
    // updating each descendant.
    const Transform* t = &mTransform;
    while (t->Parent() != nullptr) t = t->Parent();
    return t->GetGameObject().mScene;
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) { GetWorld().OnParentChanged(*this, wasActiveInHierarchy); }

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, const TypeInfo& type) {
    Component* raw = component.get();
    // These links come before registration because the world and the component's own methods reach
    // the object and type through them.
    raw->mGameObject = this;
    raw->mType = &type;
    raw->mHooks = type.Hooks();
    // Register through the world so the component gets a weak-reference identity.
    GetWorld().RegisterComponent(*raw);
    // Ownership moves into the list before the world reacts, so code run from there can find the
    // component. The move leaves the component at the same address, so raw stays valid.
    mComponents.push_back(std::move(component));
    GetWorld().OnComponentAttached(*raw);
    return raw;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    std::unique_ptr<Component> component = type.Create();
    if (!component) return nullptr;
    return AttachComponent(std::move(component), type);
}

void GameObject::SendMessage(std::string_view method, const MessageArg& arg) {
    if (!mActiveInHierarchy) return;
    // Receivers may add components; only those present when the message was sent receive it.
    const size_t count = mComponents.size();
    // The second bound ends the loop if a receiver shortens the list, and indexing survives a
    // reallocation when one lengthens it.
    for (size_t i = 0; i < count && i < mComponents.size(); ++i) mComponents[i]->CallMethod(method, arg);
}

void GameObject::SendMessageUpwards(std::string_view method, const MessageArg& arg) {
    // Collect the chain first: a receiver may re-parent or destroy.
    Ref<GameObject> chain[64];
    int length = 0;
    // The chain holds this object and up to 63 ancestors; those further up are not reached.
    for (Transform* t = &mTransform; t != nullptr && length < 64; t = t->Parent()) chain[length++] = &t->GetGameObject();
    for (int i = 0; i < length; ++i) {
        // Get gives null for an object that is gone. An inactive one is skipped inside
        // SendMessage, and the walk still goes on to its parents.
        if (GameObject* object = chain[i].Get()) object->SendMessage(method, arg);
    }
}

void GameObject::BroadcastMessage(std::string_view method, const MessageArg& arg) {
    if (!mActiveInHierarchy) return;
    SendMessage(method, arg);
    // The child count is read again on each pass, so a child appended by a receiver is reached as
    // well. An inactive child returns at once, which leaves out its whole subtree.
    for (size_t i = 0; i < mTransform.Children().size(); ++i) {
        mTransform.Children()[i]->GetGameObject().BroadcastMessage(method, arg);
    }
}

} // namespace engine
