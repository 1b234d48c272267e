#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec4.hpp>

namespace engine {
class Camera;
struct CameraRenderContext;
}

// Gives its camera the city's progress fog: the frame's fog colour and distances are swapped for
// the level environment's while this camera draws, and put back for the cameras after it.
class CameraFogSettings : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // The fog the frame had when this camera began to draw.
    glm::vec4 fogColor{0.0f};
    float fogStartDistance = 0.0f;
    float fogEndDistance = 0.0f;

private:
    void HandlePreRender(engine::CameraRenderContext& context);
    void HandlePostRender(engine::CameraRenderContext& context);

    engine::Ref<engine::Camera> mCamera;
};
