#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

namespace engine {
class AudioSource;
struct Collision;
template <class T> class FieldSet;
} // namespace engine

// A post that pushes the runner away once, in the direction the contact pushed it, with an extra
// forward share; it swells and settles back as it does.
class Bumper : public engine::Component {
public:
    static constexpr float kSwellFactor = 1.5f;
    static constexpr float kSettleSeconds = 1.0f;

    float force = 500.0f;
    float forceVectorZ = 0.0f;
    engine::Ref<engine::AudioSource> sfxBump;
    bool armed = true;
    glm::vec3 scale{1.0f};

    static void DeclareFields(engine::FieldSet<Bumper>& fields);

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // The push for a contact impulse: its direction (none for a zero impulse) scaled by force, with
    // forceVectorZ added forward before scaling; never upward.
    [[nodiscard]] glm::vec3 PushFor(const glm::vec3& contactImpulse) const;
};
