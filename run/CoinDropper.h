#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class ParticleSystem;
template <class T> class FieldSet;
} // namespace engine

// Drops a coin ("Objects/Coin", with a body) every 0.3 s at its own place while enabled; the coins
// fall and settle on the road. `enabledOnStart` is what switches a room's dropper on.
class CoinDropper : public engine::Component {
public:
    static constexpr float kDropSeconds = 0.3f;
    static constexpr const char* kCoinTemplate = "Objects/Coin";

    engine::Ref<engine::ParticleSystem> fx;
    bool enabledOnStart = false;

    static void DeclareFields(engine::FieldSet<CoinDropper>& fields);

    void Start() override;
    // Stops a running drop; enabling starts a new one. The effect shows while enabled. (It hides the
    // component's own switch, which it leaves as it is.)
    void SetEnabled(bool enabled);

    [[nodiscard]] int dropped() const { return mDropped; }

private:
    engine::Routine Drop();

    engine::RoutineHandle mRoutine;
    bool mRunning = false;
    int mDropped = 0;
};
