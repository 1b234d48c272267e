#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
}

// A place in a room where a rival runner or a street monster may start. Tutorial spawn points also
// carry a marker image on the street that pulses and fades once the runner comes near.
class SpawnPoint : public engine::Component {
public:
    enum class SpawnType { Runner = 0, Chompa = 1, RunnerRare = 2 };

    static constexpr float HIDE_DISTANCE = 10.0f;
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 0.1f;
    static constexpr int kPulseLoops = 3;
    static constexpr float kPulsePauseSeconds = 1.5f;
    static constexpr float kFadeSeconds = 0.75f;

    SpawnType type = SpawnType::Runner;
    // When positive, the spawned rival runner's minimum spawn distance.
    float noticeDistanceFixed = 0.0f;
    // The marker image on the street; none outside the tutorial rooms.
    engine::Ref<engine::MeshRenderer> tutorialImage;
    bool tutorialImageVisible = true;
    // The tutorial pointer bound to the rival runner spawned here.
    engine::Ref<engine::GameObject> targetArrows;

    static void DeclareFields(engine::FieldSet<SpawnPoint>& fields);

    void Start() override;
    void Update() override;

    // (x, z) of the world position.
    [[nodiscard]] glm::vec2 point() const;
    [[nodiscard]] bool isTutorial() const { return tutorialImage.Get() != nullptr; }

private:
    engine::Routine Pulse();

    float mFadeLeft = 0.0f;
};

template <>
struct engine::EnumNames<SpawnPoint::SpawnType> {
    static constexpr engine::EnumEntry<SpawnPoint::SpawnType> kEntries[] = {
        {"Runner", SpawnPoint::SpawnType::Runner},
        {"Chompa", SpawnPoint::SpawnType::Chompa},
        {"RunnerRare", SpawnPoint::SpawnType::RunnerRare},
    };
};
