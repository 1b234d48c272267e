#pragma once

#include <cstdint>
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderIds.h"

namespace engine {

struct FogSettings;
struct LightSettings;
struct RenderCamera;

enum class CameraClear {
    Color,     // fill with BackgroundColor, clear depth
    Sky,       // vertical gradient SkyBottomColor to SkyTopColor, clear depth
    DepthOnly, // keep what earlier cameras drew, clear depth
    Nothing,
};

// Normalised viewport: (0,0) is the bottom-left corner of the target, (1,1) the top-right.
struct ViewportRect {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 1.0f;
    float Height = 1.0f;
};

// What a camera hook may change: the fog and light the rest of the frame uses, as a scene's global
// render settings would be. A post-render hook restores what its pre-render hook changed.
struct CameraRenderContext {
    const RenderCamera& CurrentCamera;
    FogSettings& Fog;
    LightSettings& Light;
};

using CameraHook = std::function<void(CameraRenderContext&)>;

// A camera as plain data; the component layer fills one per enabled camera each frame.
struct RenderCamera {
    glm::vec3 Position{0.0f};
    // Identity looks along +z with +y up.
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float FieldOfViewDegrees = 60.0f; // vertical
    float NearClip = 0.3f;
    float FarClip = 1000.0f;
    // Orthographic cameras see OrthographicSize half-height metres; used for sprites and UI later.
    bool IsOrthographic = false;
    float OrthographicSize = 5.0f;
    ViewportRect Viewport;
    // Lower depth draws first.
    float Depth = 0.0f;
    CameraClear Clear = CameraClear::Color;
    glm::vec4 BackgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    glm::vec4 SkyTopColor{0.35f, 0.62f, 0.95f, 1.0f};
    glm::vec4 SkyBottomColor{0.85f, 0.92f, 1.0f, 1.0f};
    // Fog is drawn only when both this and the frame's FogSettings::IsEnabled are true.
    bool IsFogEnabled = true;
    RenderTargetId Target{};
    // Bit n set: items on layer n are drawn.
    uint32_t CullingMask = 0xFFFFFFFFu;
    CameraHook OnPreRender;
    CameraHook OnPostRender;
};

glm::vec3 CameraForward(const RenderCamera& camera);
// World to camera space; camera space keeps +z ahead (left-handed, as the world).
glm::mat4 CameraView(const RenderCamera& camera);
// aspect = viewport width / height in pixels; OpenGL clip space (depth -1..1).
glm::mat4 CameraProjection(const RenderCamera& camera, float aspect);
// World point to normalised viewport coordinates (x, y in 0..1 from the bottom-left, z = depth in
// metres ahead of the camera).
glm::vec3 WorldToViewportPoint(const RenderCamera& camera, float aspect, const glm::vec3& world);

} // namespace engine
