#pragma once

class Hole;

// Anything a road hole can swallow. The hole finds it on the object of the entering collider's
// attached body, asks CanDrop with itself, and on true calls OnDropHoleEnter.
class IHoleReceiver {
public:
    virtual ~IHoleReceiver() = default;
    // The body has entered the hole's trigger and the hole agreed to take it.
    virtual void OnDropHoleEnter() = 0;
    // Whether this receiver falls into that hole now.
    [[nodiscard]] virtual bool CanDrop(Hole& hole) = 0;
};
