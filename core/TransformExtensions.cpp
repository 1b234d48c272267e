/*
 * Walks the tree by recursion and returns at the first match, so later siblings and their subtrees
 * are not visited.
 */
#include "core/TransformExtensions.h"

#include "engine/scene/GameObject.h"

engine::GameObject* TransformExtensions::FindChildWithTag(const engine::Transform& transform, std::string_view tag) {
    for (engine::Transform* child : transform.Children()) {
        if (child->GetGameObject().CompareTag(tag)) return &child->GetGameObject();
        if (engine::GameObject* found = FindChildWithTag(*child, tag)) return found;
    }
    return nullptr;
}
