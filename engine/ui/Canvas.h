#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec2.hpp>

namespace engine {

class Camera;
class UiSystem;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

template <> struct EnumNames<CanvasRenderMode> {
    static constexpr EnumEntry<CanvasRenderMode> kEntries[] = {
        {"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
        {"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera},
        {"WorldSpace", CanvasRenderMode::WorldSpace},
    };
};

// The root of an interface tree. Screen canvases fit the portrait reference resolution to the
// screen (or the camera's viewport): the scale is the smaller of the two ratios, so the reference
// rectangle always shows whole and the canvas grows along the longer side. A world canvas is a
// rectangle of its RectTransform's size in canvas units, placed in the world by its transform
// (one unit is one metre at scale 1: labels scale it down) and seen through its camera (the main
// camera when none is set). Canvases draw after every 3D camera: world ones first, then camera
// ones, then overlays, each group in ascending sortingOrder; hits go the other way.
class Canvas : public Component {
public:
    static constexpr const char* kTypeName = "Canvas";
    static constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    glm::vec2 referenceResolution = kReferenceResolution;
    Ref<Camera> worldCamera;

    static void DeclareFields(FieldSet<Canvas>& fields);

    void OnEnable() override;
    void OnDisable() override;

    // Canvas units to screen pixels (1 for a world canvas), and the canvas's size in its units, as of
    // the last layout pass.
    [[nodiscard]] float ScaleFactor() const { return mScaleFactor; }
    [[nodiscard]] glm::vec2 Size() const { return mSize; }
    // Screen pixels of the canvas's bottom-left corner (a camera canvas's viewport corner).
    [[nodiscard]] glm::vec2 ScreenOrigin() const { return mScreenOrigin; }
    // Whether the canvas drew in the last frame (enabled, active, with something to show).
    [[nodiscard]] bool IsRendering() const { return mRendering; }
    // The camera a world or camera canvas is seen through: worldCamera, else the main camera.
    [[nodiscard]] Camera* ViewCamera() const;

    // Screen pixels of a canvas point (screen canvases).
    [[nodiscard]] glm::vec2 CanvasToScreen(glm::vec2 p) const { return mScreenOrigin + p * mScaleFactor; }
    [[nodiscard]] glm::vec2 ScreenToCanvas(glm::vec2 p) const { return (p - mScreenOrigin) / mScaleFactor; }

    // Written by the layout pass.
    void SetFit(float scale, glm::vec2 size, glm::vec2 origin) {
        mScaleFactor = scale;
        mSize = size;
        mScreenOrigin = origin;
    }
    void SetRendering(bool rendering) { mRendering = rendering; }
    // First-enabled order: ties of sortingOrder draw in it. Given by the interface system.
    [[nodiscard]] uint64_t Order() const { return mOrder; }
    void SetOrder(uint64_t order) { mOrder = order; }

private:
    UiSystem* mSystem = nullptr;
    float mScaleFactor = 1.0f;
    glm::vec2 mSize = kReferenceResolution;
    glm::vec2 mScreenOrigin{0.0f};
    bool mRendering = false;
    uint64_t mOrder = 0;
};

} // namespace engine
