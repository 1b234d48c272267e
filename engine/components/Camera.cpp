/*
 * Registers a camera with the render system while it is enabled, and turns its fields and its
 * object's pose into the plain RenderCamera. The render system is looked up in OnEnable and
 * dropped in OnDisable, so outside that span Aspect has no screen to ask and returns a fixed
 * ratio, which WorldToViewportPoint then uses too.
 */
#include "engine/components/Camera.h"

#include "engine/components/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

void Camera::DeclareFields(FieldSet<Camera>& f) {
    f.Add("fieldOfView", &Camera::fieldOfView)
        .Add("nearClipPlane", &Camera::nearClipPlane)
        .Add("farClipPlane", &Camera::farClipPlane)
        .Add("depth", &Camera::depth)
        .Add("clearFlags", &Camera::clearFlags)
        .Add("backgroundColor", &Camera::backgroundColor)
        .Add("skyTopColor", &Camera::skyTopColor)
        .Add("skyBottomColor", &Camera::skyBottomColor)
        .Add("fog", &Camera::fog)
        .Add("cullingMask", &Camera::cullingMask);
}

void Camera::OnEnable() {
    mSystem = GetWorld().Service<RenderSystem>();
    if (mSystem != nullptr) mSystem->Register(*this);
}

void Camera::OnDisable() {
    if (mSystem != nullptr) mSystem->Unregister(*this);
    mSystem = nullptr;
}

namespace {
glm::vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
} // namespace

void Camera::Fill(RenderCamera& out) {
    const Transform& t = GetTransform();
    out.Position = t.Position();
    out.Rotation = t.Rotation();
    out.FieldOfViewDegrees = fieldOfView;
    out.NearClip = nearClipPlane;
    out.FarClip = farClipPlane;
    out.Depth = depth;
    // The last branch also takes any value outside the named flags, so Clear is set whatever the
    // field holds.
    out.Clear = clearFlags == CameraClearFlags::Color       ? CameraClear::Color
                : clearFlags == CameraClearFlags::Sky       ? CameraClear::Sky
                : clearFlags == CameraClearFlags::DepthOnly ? CameraClear::DepthOnly
                                                            : CameraClear::Nothing;
    out.BackgroundColor = ToVec4(backgroundColor);
    out.SkyTopColor = ToVec4(skyTopColor);
    out.SkyBottomColor = ToVec4(skyBottomColor);
    out.IsFogEnabled = fog;
    // The default mask of -1 converts to 0xFFFFFFFF, every bit set.
    out.CullingMask = static_cast<uint32_t>(cullingMask);
    // One pointer each: fits std::function's inline storage, so refilling every frame allocates nothing.
    out.OnPreRender = [this](CameraRenderContext& context) { OnPreRender.Raise(context); };
    // Both hooks hold this component's address, so the filled RenderCamera must not call them once
    // the component is gone.
    out.OnPostRender = [this](CameraRenderContext& context) { OnPostRender.Raise(context); };
}

float Camera::Aspect() const {
    if (mSystem == nullptr) return 9.0f / 16.0f;
    const glm::ivec2 size = mSystem->Device().ScreenSize();
    // A screen of zero height would divide by zero, so it gets the fixed ratio as well. A 1080 by
    // 1920 screen gives 0.5625, the same as 9/16.
    return size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 9.0f / 16.0f;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    // Fill is not const and also sets the hooks, so the pose and lens fields are copied by hand
    // here. Change how they are mapped in both places, or projected points stop matching the
    // picture.
    RenderCamera camera;
    const Transform& t = GetTransform();
    camera.Position = t.Position();
    camera.Rotation = t.Rotation();
    camera.FieldOfViewDegrees = fieldOfView;
    camera.NearClip = nearClipPlane;
    camera.FarClip = farClipPlane;
    return engine::WorldToViewportPoint(camera, Aspect(), world);
}

} // namespace engine
