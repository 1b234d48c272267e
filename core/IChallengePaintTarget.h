#pragma once

// The daily challenge's paint target for its monument. The daily challenge implements it and puts
// itself into `current` when it starts; until then the cities use the challenge's default rule
// (see CityEngine::DefaultChallengePaintTarget).
class IChallengePaintTarget {
public:
    virtual ~IChallengePaintTarget() = default;

    // monumentsOwned: monuments completed so far.
    [[nodiscard]] virtual int GetPaintTarget(int monumentsOwned) const = 0;

    static inline IChallengePaintTarget* current = nullptr;
};
