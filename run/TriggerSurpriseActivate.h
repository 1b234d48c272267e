#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class AudioSource;
class Collider;
class GameObject;
template <class T> class FieldSet;
} // namespace engine

// A button on the street: when the runner presses it, one hidden surprise of a drawn group comes
// out (good 40 %, danger 50 %, bonus 10 %).
class TriggerSurpriseActivate : public engine::Component {
public:
    enum class Group { Good, Danger, Bonus };

    static constexpr float kGoodBelow = 0.4f;
    static constexpr float kDangerBelow = 0.9f;
    static constexpr float kPressedY = -0.3f;

    engine::Ref<engine::GameObject> button;
    engine::Ref<engine::AudioSource> sfx;
    std::vector<engine::Ref<engine::GameObject>> goodObjects;
    std::vector<engine::Ref<engine::GameObject>> dangerObjects;
    std::vector<engine::Ref<engine::GameObject>> bonusObjects;

    static void DeclareFields(engine::FieldSet<TriggerSurpriseActivate>& fields);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The group a draw r in [0, 1] chooses.
    [[nodiscard]] static Group GroupFor(float r);

private:
    std::vector<engine::Ref<engine::GameObject>>& Objects(Group group);
};
