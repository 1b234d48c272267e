#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

namespace engine {
class Collider;
class GameObject;
template <class T> class FieldSet;
} // namespace engine

// A pad that throws the runner up and forward once: the runner entering its trigger switches the
// trigger off and gets the jump impulse; the pad's inner part springs up and settles back.
class Trampoline : public engine::Component {
public:
    static constexpr float kSpringHeight = 0.75f;
    static constexpr float kSpringSeconds = 0.5f;
    static constexpr float kSpringDelaySeconds = 0.01f;
    // Counted from the contact, like the spring: the return starts once the spring has settled.
    static constexpr float kReturnDelaySeconds = 1.0f;
    static constexpr float kReturnSeconds = 1.0f;

    glm::vec3 jumpImpulse{0.0f, 1200.0f, 2500.0f};
    engine::Ref<engine::GameObject> modelInner;

    static void DeclareFields(engine::FieldSet<Trampoline>& fields);

    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Spring();
    bool mUsed = false;
};
