#pragma once

// A rival runner as the explosives see it: whether it is hit (kicked rolling or knocked out), in
// which case it sets off a box it flies into. The rival implements it on its body's object; a
// body on the rivals' layer without it (a street monster) sets nothing off.
class IRivalHit {
public:
    virtual ~IRivalHit() = default;
    [[nodiscard]] virtual bool isHit() const = 0;
};
