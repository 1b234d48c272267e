#pragma once

// The multiplier gate of normal runs as the street generator uses it: the distance between two
// gates (filler rooms keep a room from straddling one) and its placement when laying starts. The
// gate implements it on its own object, which the generator references; DistanceLineStandIn
// serves until it exists.
class IDistanceLine {
public:
    virtual ~IDistanceLine() = default;
    [[nodiscard]] virtual float UpdateInterval() const = 0;
    virtual void InitPosition() = 0;
};
