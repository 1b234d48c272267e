#pragma once

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "run/IKickable.h"

#include <glm/vec3.hpp>

namespace engine {
class AudioSource;
struct Collision;
class Rigidbody;
template <class T> class FieldSet;
} // namespace engine

// A prop the runner (or a rival) sends flying; once kicked by the runner it knocks out what it hits
// hard enough. Kicked props move under the street's kickable parent.
class KickableObject : public engine::Component, public IKickable {
public:
    // 20 m/s in km/h units, the speed a kick of scale 1 gives.
    static constexpr float kKickImpulse = 72.0f;
    static constexpr float kLethalImpulse = 5.0f;
    static constexpr float kTurboScale = 1.5f;
    static constexpr float kTurboLowKickY = 0.05f;
    static constexpr float kTurboKickY = 0.3f;
    static constexpr float kKickY = 0.13f;

    engine::Ref<engine::AudioSource> sfxKick;
    float playerKickForceScale = 1.2f;
    bool lowKickObject = false;
    float yForceScale = 1.0f;
    bool switchParentOnStart = false;
    bool lethal = false;
    bool isKicked = false;
    engine::Ref<engine::Rigidbody> rigidBody;

    static inline engine::Event<KickableObject&> OnKick;

    static void DeclareFields(engine::FieldSet<KickableObject>& fields);

    void Start() override;

    // IKickable: the runner's kick, harder and flatter or higher under the power-up.
    void SetLethal(bool value) override { lethal = value; }
    void PlayerKick(engine::Rigidbody& kicker, bool isTurbo) override;

    // A kick from anyone: an impulse of direction x 72 x scale x mass.
    void Kick(const glm::vec3& direction, float scale);
    [[nodiscard]] bool IsLethal(const engine::Collision& contact) const;
    void SetKicked();

    // The direction and scale of the runner's kick for the kicker's forward axis.
    struct KickShape {
        glm::vec3 direction;
        float scale;
    };
    [[nodiscard]] KickShape PlayerKickShape(const glm::vec3& kickerForward, bool isTurbo) const;

private:
    void MoveUnderKickableParent();
};
