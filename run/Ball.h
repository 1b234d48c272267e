#pragma once

#include "engine/events/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "run/BaseObject.h"
#include "run/IHoleReceiver.h"

#include <glm/vec3.hpp>

namespace engine {
class AudioSource;
struct Collision;
class ParticleSystem;
class Rigidbody;
template <class T> class FieldSet;
template <class T> class MethodSet;
} // namespace engine

// A big ball in the street: it squashes where it is hit hard, bulges when the runner kicks it, and
// a breakable one bursts against a deadly obstacle. It wears the city's ball model when the city
// has one, drops into holes, and releases itself once passed.
class Ball : public BaseObject, public IHoleReceiver {
public:
    enum class State { Normal = 0, Broke = 1 };

    static constexpr const char* kModelSlot = "ballModel";
    static constexpr int kDeadlyLayer = 8;
    // Impulse per unit of mass above which a contact squashes the ball.
    static constexpr float kHitImpulsePerMass = 10.0f;
    static constexpr float kSquash = 0.3f;
    static constexpr float kSquashSeconds = 0.15f;
    static constexpr float kSettleDelaySeconds = 0.1f;
    static constexpr float kBurstScale = 2.0f;
    static constexpr float kBurstSeconds = 0.1f;
    static constexpr float kDestroyDelaySeconds = 4.0f;

    engine::Ref<engine::GameObject> body;
    engine::Ref<engine::GameObject> model;
    bool canBreak = false;
    bool bumpAnimation = true;
    bool hitAnimation = true;
    engine::Ref<engine::AudioSource> sfxBreak;
    engine::Ref<engine::ParticleSystem> particlesDestroy;
    State state = State::Normal;
    engine::Ref<engine::Rigidbody> rigidBody;
    glm::vec3 originalScale{1.0f};

    static inline engine::Event<Ball&> OnDestroyed;

    static void DeclareFields(engine::FieldSet<Ball>& fields);
    static void DeclareMethods(engine::MethodSet<Ball>& methods);

    void Start() override;
    void Update() override { (void)BaseUpdate(); }
    void OnCollisionEnter(const engine::Collision& collision) override;

    void OnDropHoleEnter() override {}
    [[nodiscard]] bool CanDrop(Hole& /*hole*/) override { return true; }

    // The squashed scale for a contact normal in the ball's own axes.
    [[nodiscard]] glm::vec3 HitScale(const glm::vec3& localNormal) const;
    [[nodiscard]] glm::vec3 BumpScale() const;
    void DoBumbAnimation();
    void DoDestroy();

private:
    void ScaleAndSettle(const glm::vec3& squashed);
    engine::Routine BreakRoutine();
};
