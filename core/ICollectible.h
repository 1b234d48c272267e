#pragma once

// Whatever a run collects paint for: the city object being restored or the challenge monument.
class ICollectible {
public:
    virtual ~ICollectible() = default;
    // The paint id of the part to be painted next.
    [[nodiscard]] virtual int GetPaint() const = 0;
    // The paint that completes that part.
    [[nodiscard]] virtual int GetPaintTarget() const = 0;
};
