#include "ui/ImageRandomizer.h"

#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefField.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

namespace {

// An index in [0, count) from the engine's own generator (decoration, not the game's seeded streams).
int Pick(engine::World& world, int count) {
    engine::Random* random = world.Service<engine::Random>();
    return random != nullptr ? random->Range(0, count) : 0;
}

} // namespace

void ImageRandomizer::OnEnable() {
    img.Reset(GetComponent<engine::Image>());
    engine::Image* image = img.Get();
    if (image == nullptr || sprites.empty()) return;
    image->sprite = sprites[static_cast<size_t>(Pick(GetWorld(), static_cast<int>(sprites.size())))];
}
