/*
 * Each enabling draws a sprite and then a coin toss for mirroring; without a renderer, sprites or
 * generator, nothing changes.
 */
#include "ui/SpriteRandomizer.h"

#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/SpriteRenderer.h"

void SpriteRandomizer::OnEnable() {
    engine::SpriteRenderer* renderer = GetComponent<engine::SpriteRenderer>();
    engine::Random* random = GetWorld().Service<engine::Random>();
    if (renderer == nullptr || sprites.empty() || random == nullptr) return;
    renderer->SetSprite(sprites[static_cast<size_t>(random->Range(0, static_cast<int>(sprites.size())))]);
    if (random->Range(0, 2) == 1) {
        glm::vec3 scale = GetTransform().LocalScale();
        // Negates the current scale, so a second mirroring turns the sprite back to its first
        // side.
        scale.x = -scale.x;
        GetTransform().SetLocalScale(scale);
    }
}
