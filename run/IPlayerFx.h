#pragma once

#include <glm/vec3.hpp>

// The runner's sounds and particles as the movement, actions and hits trigger them. The runner's
// presentation implements it on the runner object.
class IPlayerFx {
public:
    virtual ~IPlayerFx() = default;
    virtual void PlayJump() = 0;
    // Landing sound and particles.
    virtual void PlayLand() = 0;
    virtual void PlaySlam() = 0;
    // The slide sound and particles run exactly while this is on.
    virtual void SetSliding(bool sliding) = 0;
    // Hit particles at a world point (rail contacts).
    virtual void PlayHit(const glm::vec3& point) = 0;
    virtual void SetPassOut(bool passedOut) = 0;
};
