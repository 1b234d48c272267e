#pragma once

#include <glm/vec3.hpp>

// Shows a bowling strike's coins flying from the pins (the coins themselves are added by the set).
// The effect manager implements it and fills `current` when it starts; with none, the strike pays
// without the show.
class IBowlingReward {
public:
    virtual ~IBowlingReward() = default;
    virtual void CollectCoinBowling(const glm::vec3& position, int coins) = 0;

    static inline IBowlingReward* current = nullptr;
};
