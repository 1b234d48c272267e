#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
struct CameraRenderContext;
}

// Draws its camera without fog (the sky camera: the horizon must not fade into itself) and gives the
// cameras after it the fog switch as it was.
class CameraDisableFog : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // The frame's fog switch when this camera began to draw.
    bool previousFog = false;

private:
    void HandlePreRender(engine::CameraRenderContext& context);
    void HandlePostRender(engine::CameraRenderContext& context);

    engine::Ref<engine::Camera> mCamera;
};
