/*
 * Lays coins along a randomly phased sine line through the caller's factory, then makes their
 * parent a coin group.
 */
#include "street/TrailCreator.h"

#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "street/CoinGroupController.h"

#include <cmath>

void TrailCreator::CreateCoinTrail(float startZ, float endZ, engine::Transform& parent, const CreateCoinGroupFunc& factory,
                                   engine::Random& random, std::vector<engine::GameObject*>& out) {
    const float step = random.Range(kStepMin, kStepMax);
    // The order of the three draws decides which trail a given generator state yields.
    float angle = random.Range(0.0f, kStartAngleMax);
    const float direction = random.Range(0, 2) == 0 ? -1.0f : 1.0f;
    engine::World& world = parent.GetGameObject().GetWorld();
    engine::GameObject& trail = world.CreateObject(kTrailName, &parent);
    trail.GetTransform().SetPosition(glm::vec3(0.0f));
    // From 0 to 30 the bound is 20, giving seven coins at z = 0, 3, ... 18.
    for (float z = startZ; z < endZ - kEndMargin; z += kSpacing) {
        if (factory) out.push_back(factory({kAmplitude * std::sin(angle), kHeight, z}, trail.GetTransform()));
        angle += step * direction;
    }
    // The coins are still inactive here, hence the flag.
    trail.AddComponent<CoinGroupController>()->includeInActive = true;
}
