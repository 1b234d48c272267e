#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

// A plain follow camera for test scenes: keeps the offset to the runner it had when it started.
class CameraFollow2 : public engine::Component {
public:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::GameObject> mRunner;
    glm::vec3 mOffset{0.0f};
    bool mStarted = false;
};
