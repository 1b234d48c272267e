#pragma once

// What the run's paint counters need to know of a rival kind: the colour it gives and how much
// paint a bump and a knock-out are worth. The rival's data component implements it.
class IRunnerPaint {
public:
    virtual ~IRunnerPaint() = default;
    // The paint id of the rival's colour.
    [[nodiscard]] virtual int GetPaint() const = 0;
    [[nodiscard]] virtual int GetPaintCountKick() const = 0;
    // Also the paint per rival in a puddle.
    [[nodiscard]] virtual int GetPaintCountKill() const = 0;
};
