#pragma once

#include "engine/events/Event.h"
#include "run/Explosive.h"

#include <vector>

// A TNT box: set off by the runner, a kicked prop, a spike ball or a hit rival; set off with force,
// it blows nearby props away and then sets off the other boxes in range one after another.
class TNTBox : public Explosive {
public:
    static constexpr float kChainIntervalSeconds = 0.15f;

    static inline engine::Event<TNTBox&> OnDestroyed;

    void Start() override;

protected:
    void OnPushed(engine::Collider& collider, engine::Rigidbody& body) override;
    void AfterPushes() override;
    void RaiseDestroyed() override { OnDestroyed.Raise(*this); }

private:
    engine::Routine ChainRoutine();

    // Weak: a listed box may be culled or fall away before its turn.
    std::vector<engine::Ref<TNTBox>> mChain;
};
