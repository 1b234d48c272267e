#pragma once

// The selected city's level environment as the street generator reads it. The street scenery puts
// itself into `current` when it starts (and clears it when it goes); StreetStandIn serves until it
// exists. With none, the city is not a sky world.
class IStreetEnvironment {
public:
    virtual ~IStreetEnvironment() = default;
    // Sky worlds have no side colliders.
    [[nodiscard]] virtual bool IsSkyWorld() const = 0;

    static inline IStreetEnvironment* current = nullptr;
};
