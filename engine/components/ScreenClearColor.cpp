/*
 * Hands the authored colour to the render device on waking, with alpha forced to 1.
 */
#include "engine/components/ScreenClearColor.h"

#include "engine/components/RenderSystem.h"
#include "engine/scene/World.h"

namespace engine {

void ScreenClearColor::Awake() {
    if (RenderSystem* system = GetWorld().Service<RenderSystem>()) {
        system->Device().SetClearColor({color.r, color.g, color.b, 1.0f});
    }
}

} // namespace engine
