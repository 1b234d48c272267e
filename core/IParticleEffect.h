#pragma once

// What a pooled effect asks of the particle systems on it: whether any of them still has live
// particles or is still emitting. The particle component of the engine is answered through an
// adapter implementing this; tests and effects without particles use their own.
class IParticleEffect {
public:
    virtual ~IParticleEffect() = default;
    [[nodiscard]] virtual bool IsAlive() const = 0;
};
