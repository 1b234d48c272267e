#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
template <class T> class FieldSet;
} // namespace engine

// Turns a sign or billboard toward the main camera about the up axis, at most maxAngle either way.
class RotateObjectToCamera : public engine::Component {
public:
    float maxAngle = 20.0f;

    static void DeclareFields(engine::FieldSet<RotateObjectToCamera>& fields);

    void Start() override;
    void Update() override;

    // The yaw for a direction toward the camera, in degrees.
    [[nodiscard]] static float YawToward(const glm::vec3& towardCamera, float maxAngle);

private:
    engine::Ref<engine::GameObject> mCamera;
};
