#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class AudioSource;
class ParticleSystem;
template <class T> class FieldSet;
} // namespace engine

// The effect of a completed coin group: a burst, the floating bonus number and the bonus paid as
// one-coin ticks 0.05 s apart, each with its tick sound. Ticks still due when the effect goes (its
// room released) are paid at once, so the group always pays what it announced.
class CoinGroupEffects : public engine::Component {
public:
    static constexpr float kTickSeconds = 0.05f;

    engine::Ref<engine::ParticleSystem> psCollect;
    engine::Ref<engine::AudioSource> sfxCollect;

    static void DeclareFields(engine::FieldSet<CoinGroupEffects>& fields);

    void PlayCollect(int counter, int totalCoins);
    void OnDestroy() override;

    [[nodiscard]] int ticksDue() const { return mTicksDue; }

private:
    engine::Routine Ticks();
    int mTicksDue = 0;
};
