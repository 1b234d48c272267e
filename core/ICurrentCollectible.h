#pragma once

class ICollectible;

// Answers which collectible the run paints for, asked afresh on every read (it changes when the
// challenge world is selected). The progress scene manager implements it and puts itself into
// `current` when it starts (and clears it when it goes); until then Get() answers a stand-in that
// paints the selected city's current part in the first loaded paint colour.
class ICurrentCollectible {
public:
    virtual ~ICurrentCollectible() = default;
    // nullptr when there is none.
    [[nodiscard]] virtual ICollectible* currentCollectible() = 0;

    static inline ICurrentCollectible* current = nullptr;
    [[nodiscard]] static ICurrentCollectible& Get();
};
