#pragma once

// The street generator's speed level, which scales the runner's speeds when it is created. The
// generator puts itself into `current` when it starts and clears it when it goes.
class IStreetSpeed {
public:
    virtual ~IStreetSpeed() = default;
    [[nodiscard]] virtual float GetSpeedLevelFactor() const = 0;

    static inline IStreetSpeed* current = nullptr;
};
