#pragma once

#include "engine/assets/Color.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/FieldSet.h"
#include "engine/events/Event.h"
#include "engine/render/RenderCamera.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

class RenderSystem;

enum class CameraClearFlags { Color, Sky, DepthOnly, Nothing };

template <> struct EnumNames<CameraClearFlags> {
    static constexpr EnumEntry<CameraClearFlags> kEntries[] = {
        {"Color", CameraClearFlags::Color},
        {"Sky", CameraClearFlags::Sky},
        {"DepthOnly", CameraClearFlags::DepthOnly},
        {"Nothing", CameraClearFlags::Nothing},
    };
};

// A camera on a scene object: it draws what its culling mask lets through, from its object's pose.
// Hooks before and after it draws may swap or switch off the fog for it.
class Camera : public Component {
public:
    static constexpr const char* kTypeName = "Camera";

    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    Color skyTopColor{0.35f, 0.62f, 0.95f, 1.0f};
    Color skyBottomColor{0.85f, 0.92f, 1.0f, 1.0f};
    bool fog = true;
    int cullingMask = -1;

    Event<CameraRenderContext&> OnPreRender;
    Event<CameraRenderContext&> OnPostRender;

    static void DeclareFields(FieldSet<Camera>& f);

    void OnEnable() override;
    void OnDisable() override;

    // The plain camera the device draws with, from this component and its transform.
    void Fill(RenderCamera& out);
    // A world point in normalised viewport coordinates (0..1 from the bottom left; z = metres ahead).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    float Aspect() const;

private:
    RenderSystem* mSystem = nullptr;
};

} // namespace engine
