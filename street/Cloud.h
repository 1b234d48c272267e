#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

// A cloud of the sky camera's scene: drifts sideways and towards the camera, and starts again on
// the far left once it has crossed the sky. Shown only in cities with clouds.
class Cloud : public engine::Component {
public:
    static constexpr float kRestartX = -250.0f;
    static constexpr float kEndX = 250.0f;
    static constexpr float kSpeedX = 6.0f;
    static constexpr float kSpeedZ = 8.0f;
    static constexpr float kScaleMin = 0.8f;
    static constexpr float kScaleMax = 1.5f;

    // x where it restarts, with its recorded y and z.
    glm::vec3 startPosition{0.0f};
    // Its z minus the sky camera's, when first started.
    float distance = 0.0f;
    // How far it has come towards the camera since it (re)started.
    float localZ = 0.0f;

    static void DeclareFields(engine::FieldSet<Cloud>& fields);

    void Start() override;
    void Update() override;

private:
    [[nodiscard]] float SkyCameraZ();
    void NewScale();

    engine::Ref<engine::GameObject> mSkyCamera;
};
