/*
 * Applies a chain of independent random changes to its object once, at start: position, scale,
 * presence, turn, then a final border check. Each step that is left at its neutral setting draws
 * nothing. The steps take their numbers one after another, so reordering them or adding a draw
 * changes what a seeded stream gives to everything after it.
 */
#include "street/Randomizer.h"

#include "core/GameEngine.h"
#include "core/MyRandom.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/GameObject.h"
#include "street/BorderManager.h"

#include <algorithm>

void Randomizer::DeclareFields(engine::FieldSet<Randomizer>& fields) {
    fields.Add("randomPositionXMin", &Randomizer::randomPositionXMin)
        .Add("randomPositionXMax", &Randomizer::randomPositionXMax)
        .Add("randomPositionYMin", &Randomizer::randomPositionYMin)
        .Add("randomPositionYMax", &Randomizer::randomPositionYMax)
        .Add("randomSizeMultiplier", &Randomizer::randomSizeMultiplier)
        .Add("randomActive", &Randomizer::randomActive)
        .Add("randomRotationY", &Randomizer::randomRotationY)
        .Add("useDifficultyMultiplier", &Randomizer::useDifficultyMultiplier)
        .Add("useSeedIfDefined", &Randomizer::useSeedIfDefined);
}

void Randomizer::Start() {
    engine::Transform& transform = GetTransform();
    glm::vec3 position = transform.Position();
    if (randomPositionXMin != 0.0f || randomPositionXMax != 0.0f) {
        position.x += MyRandom::RangeLevelRandomizer(randomPositionXMin, randomPositionXMax, useSeedIfDefined);
    }
    if (randomPositionYMin != 0.0f || randomPositionYMax != 0.0f) {
        position.z += MyRandom::RangeLevelRandomizer(randomPositionYMin, randomPositionYMax, useSeedIfDefined);
    }
    transform.SetPosition(position);
    if (randomSizeMultiplier > 1.0f) {
        // One factor for all three axes, so the proportions stay; the object can grow but not
        // shrink.
        transform.SetLocalScale(transform.LocalScale() * MyRandom::RangeLevelRandomizer(1.0f, randomSizeMultiplier, useSeedIfDefined));
    }
    if (randomActive < 100) {
        int multiplier = 1;
        if (useDifficultyMultiplier && GameEngine::instance != nullptr) {
            // Whole steps of 500: at distance 1200 the multiplier is 1200 / 500 + 1 = 3, so a
            // randomActive of 20 keeps the object in 60 of 100 cases. From 100 upward it is always
            // kept.
            multiplier = GameEngine::instance->distanceInt() / kDifficultyDistance + 1;
        }
        // Switching off does not end the method, so the later steps still take their draws.
        if (MyRandom::RangeLevelRandomizer(0, 100, useSeedIfDefined) >= multiplier * randomActive) GetGameObject().SetActive(false);
    }
    if (randomRotationY > 0.0f) {
        glm::vec3 angles = transform.LocalEulerAngles();
        // Replaces the template's own turn about the vertical rather than adding to it.
        angles.y = MyRandom::RangeLevelRandomizer(-randomRotationY, randomRotationY, useSeedIfDefined);
        transform.SetLocalEulerAngles(angles);
    }
    // Comes last because the limits are looked up at the z the object has after the random move.
    if (const BorderManager* borders = BorderManager::instance) {
        position = transform.Position();
        const float minX = borders->GetLevelMinX(position.z);
        const float maxX = borders->GetLevelMaxX(position.z);
        if (position.x <= minX || position.x >= maxX) {
            position.x = std::clamp(position.x, minX, maxX);
            transform.SetPosition(position);
        }
    }
}
