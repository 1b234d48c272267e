#pragma once

#include "engine/events/Event.h"

class IRunnerRagdoll;

// The worn hero model under the runner, as the runner and its power-up use it: its ragdoll, its
// renderers (the power-up blink) and its power-up shading. The hero model loader implements it; the
// runner finds it among its children.
class IRunnerModel {
public:
    virtual ~IRunnerModel() = default;
    // nullptr when the model carries no ragdoll.
    [[nodiscard]] virtual IRunnerRagdoll* GetRagdoll() = 0;
    // Every renderer of the model on or off.
    virtual void SetRenderersEnabled(bool enabled) = 0;
    virtual void SetPowerupShading(bool enabled) = 0;

    // The worn parts changed: every hero model reloads. The hero renderer raises it.
    static inline engine::Event<> OnHeroModified;
};
