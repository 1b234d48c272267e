#pragma once

// The street's big-coin rule as the big coins ask it: whether one more big coin may show. The
// spawn ruler implements it and puts itself into `current` when it starts (and clears it when it
// goes); with none, no big coin without a fixed placement shows.
class IBigCoinRule {
public:
    virtual ~IBigCoinRule() = default;
    [[nodiscard]] virtual bool QueryBigCoin() = 0;

    static inline IBigCoinRule* current = nullptr;
};
