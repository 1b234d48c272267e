#pragma once

// The daily challenge's day index as the street scenery reads it to pick the day's road and sky
// variant. The daily challenge implements it and puts itself into `current` when it starts (and
// clears it when it goes). With none, the day index is 0.
class IChallengeDayIndex {
public:
    virtual ~IChallengeDayIndex() = default;
    [[nodiscard]] virtual int GetDayIndex() const = 0;

    static inline IChallengeDayIndex* current = nullptr;
};
