#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

#include <vector>

namespace engine {
class GameObject;
class ParticleSystem;
template <class T> class FieldSet;
} // namespace engine

// Drops a coin ("Objects/Coin", with a body) every 0.3 s at its own place while enabled; the coins
// fall and settle on the road. `enabledOnStart` is what switches a room's dropper on.
class CoinDropper : public engine::Component {
public:
    static constexpr float kDropSeconds = 0.3f;
    static constexpr const char* kCoinTemplate = "Objects/Coin";
    // Coins made when the dropper wakes (with its room, ahead of the run): more than a dropper
    // drops while its room is on the street, so dropping builds nothing. Past them a coin is built
    // on the spot.
    static constexpr int kPrecreatedCoins = 24;
    static constexpr const char* kHolderName = "CoinDropperCoins";

    engine::Ref<engine::ParticleSystem> fx;
    bool enabledOnStart = false;

    static void DeclareFields(engine::FieldSet<CoinDropper>& fields);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Stops a running drop; enabling starts a new one. The effect shows while enabled. (It hides the
    // component's own switch, which it leaves as it is.)
    void SetEnabled(bool enabled);

    [[nodiscard]] int dropped() const { return mDropped; }

private:
    engine::Routine Drop();
    // A made coin, inactive at the scene root; nullptr when the template cannot be instantiated.
    // Dropped coins live on after their dropper until collected or culled.
    engine::GameObject* TakeCoin();

    engine::RoutineHandle mRoutine;
    bool mRunning = false;
    int mDropped = 0;
    std::vector<engine::Ref<engine::GameObject>> mPrecreated;
    engine::Ref<engine::GameObject> mHolder;
};
