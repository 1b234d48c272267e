#pragma once

#include <cstdint>

// The daily challenge as the street uses it: told when a challenge run is on, and asked for the
// day's street seed and whether its task is the letter task. The daily challenge implements it and puts itself into `current` when
// it starts (and clears it when it goes); DailyChallengeStandIn serves until it exists.
class IDailyChallengeSeed {
public:
    virtual ~IDailyChallengeSeed() = default;
    virtual void SetActive(bool active) = 0;
    [[nodiscard]] virtual int32_t GetSeed() const = 0;
    // Today's challenge asks for letters (the letter spawner places them only then).
    [[nodiscard]] virtual bool HasActiveLetterTask() const = 0;

    static inline IDailyChallengeSeed* current = nullptr;
};
