/*
 * Replaces an object's model with the city's template for a slot. Everything that can fail is
 * checked before the old model is touched, so a nullptr result means the caller's reference and
 * model are unchanged.
 */
#include "run/CityLook.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"
#include "run/ILevelLook.h"

#include <string>

engine::GameObject* CityLook::SwapModel(engine::Component& owner, engine::Ref<engine::GameObject>& model,
                                        std::string_view slot) {
    const ILevelLook* look = ILevelLook::current;
    engine::GameObject* old = model.Get();
    auto* loader = owner.GetWorld().Service<engine::TemplateLoader>();
    if (look == nullptr || old == nullptr || loader == nullptr) return nullptr;
    const std::string path = look->ModelFor(slot);
    if (path.empty()) return nullptr;
    engine::Transform& oldTransform = old->GetTransform();
    engine::GameObject* replacement = loader->Instantiate(path, oldTransform.Parent(), false);
    if (replacement == nullptr) return nullptr; // the loader has logged it; the template's model stays
    engine::Transform& transform = replacement->GetTransform();
    // Local values carry over directly because both models share a parent. Rotation is not copied,
    // so the replacement keeps the one it was created with.
    transform.SetLocalPosition(oldTransform.LocalPosition());
    transform.SetLocalScale(oldTransform.LocalScale());
    // The caller's reference moves to the new model before the old one goes, so it does not point
    // at a destroyed object.
    model.Reset(replacement);
    owner.GetWorld().Destroy(*old);
    return replacement;
}
