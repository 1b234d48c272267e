/*
 * Places template copies under a parent through the world's loader service, and sets layers across
 * whole subtrees by recursion.
 */
#include "core/SceneObjectUtils.h"

#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"

engine::GameObject* SceneObjectUtils::InstantiateAsChild(engine::Transform& parent, std::string_view templatePath) {
    auto* loader = parent.GetGameObject().GetWorld().Service<engine::TemplateLoader>();
    // A world without a TemplateLoader also gives nullptr, so callers must check the result even
    // for a valid path.
    if (loader == nullptr) return nullptr;
    engine::GameObject* copy = loader->Instantiate(templatePath, &parent);
    if (copy == nullptr) return nullptr;
    engine::Transform& transform = copy->GetTransform();
    transform.SetLocalPosition(glm::vec3(0.0f));
    // glm::quat takes w first, so this is the identity rotation.
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(glm::vec3(1.0f));
    return copy;
}

void SceneObjectUtils::UpdateLayerRecursive(int layer, engine::GameObject& root) {
    root.SetLayer(layer);
    for (engine::Transform* child : root.GetTransform().Children()) UpdateLayerRecursive(layer, child->GetGameObject());
}
