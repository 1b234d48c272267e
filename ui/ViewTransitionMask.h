#pragma once

#include "ui/ViewTransition.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Camera;
class Image;
class RectTransform;
}

// An iris transition: the mask image (an open shape in a full-screen cover) shrinks to a point and
// grows back, on real time.
class ViewTransitionMask : public ViewTransition {
public:
    static constexpr const char* kTypeName = "ViewTransitionMask";

    engine::Ref<engine::Image> mask;
    glm::vec2 maskSize{0.0f};

    static void DeclareFields(engine::FieldSet<ViewTransitionMask>& fields);

    void SetColor(const engine::Color&) override {}
    void ChangeState(Callback intermediateCallback, Callback readyCallback) override;
    void SetCenterPosition(glm::vec2 position);
    void SetGlobalCenterPosition(const glm::vec3& position, const engine::Camera* renderCamera);
    void ResetCenterPosition();
    // Shrinks the mask and leaves the screen covered.
    void FadeIn(Callback readyCallback);

private:
    void Init();
    [[nodiscard]] engine::RectTransform* MaskRect() const;
    bool mInitialised = false;
};
