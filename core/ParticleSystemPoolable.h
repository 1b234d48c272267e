#pragma once

#include "core/Poolable.h"
#include "engine/scene/Routine.h"

// A pooled particle effect: while it is enabled it checks every 0.3 s of game time whether its
// particle systems (its own and its children's) are still alive, and once none is, goes back to
// its pool by itself.
class ParticleSystemPoolable : public Poolable {
public:
    static constexpr double kCheckIntervalSeconds = 0.3;

    void Reset() override {}
    void OnEnable() override;
    void OnDisable() override;

    // Alive while any active particle effect on this object or below it is alive. An effect with
    // none counts as finished.
    [[nodiscard]] virtual bool IsEffectAlive() const;

private:
    engine::Routine CheckIfAlive();
};
