#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

#include <array>
#include <vector>

namespace engine {
class Collider;
class GameObject;
template <class T> class FieldSet;
} // namespace engine

// A coin magnet in a room: the coins in a long box along its own axes are pulled straight towards
// it (plus targetOffset) until they reach its own trigger.
class Magnet : public engine::Component {
public:
    static constexpr uint32_t kCoinLayerMask = 65536;
    static constexpr float kSpeed = 40.0f;
    static constexpr int kBufferSize = 20;

    glm::vec3 targetOffset{0.0f};
    glm::vec3 halfExtents{20.0f, 1.0f, 1.0f};
    std::vector<engine::Ref<engine::GameObject>> magnetObjects;

    static void DeclareFields(engine::FieldSet<Magnet>& fields);

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    std::array<engine::Collider*, kBufferSize> mBuffer{};
};
