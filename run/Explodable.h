#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class Collider;
struct Collision;
template <class T> class FieldSet;
} // namespace engine

// A prop that blows the bodies around it away the first time the runner touches it, from a centre
// set back along the street so they fly ahead of the runner.
class Explodable : public engine::Component {
public:
    static constexpr int kRunnerLayer = 11;
    static constexpr float kDefaultCenterZModifier = 1.0f;

    float radius = 5.0f;
    float power = 10000.0f;
    float upwardsModifier = 10.0f;
    // The centre lies radius / centerZModifier behind the prop; must not be 0.
    float centerZModifier = kDefaultCenterZModifier;
    bool exploded = false;

    static void DeclareFields(engine::FieldSet<Explodable>& fields);

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    std::vector<engine::Collider*> mInRange; // reused
};
