#pragma once

// The street's side borders, as the restore after a continue asks them whether the runner lies on
// the street. The border manager puts itself into `current` when it starts and clears it when it goes.
class IStreetBorders {
public:
    virtual ~IStreetBorders() = default;
    [[nodiscard]] virtual bool IsInside(float x, float y) const = 0;

    static inline IStreetBorders* current = nullptr;
};
