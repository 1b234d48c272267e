/*
 * Registers an enabled light with the world's RenderSystem and removes it on disable; without that
 * service both steps do nothing.
 */
#include "engine/components/Light.h"

#include "engine/components/RenderSystem.h"
#include "engine/scene/World.h"

namespace engine {

void Light::OnEnable() {
    mSystem = GetWorld().Service<RenderSystem>();
    if (mSystem != nullptr) mSystem->Register(*this);
}

void Light::OnDisable() {
    if (mSystem != nullptr) mSystem->Unregister(*this);
    mSystem = nullptr;
}

} // namespace engine
