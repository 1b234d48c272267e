#pragma once

// The prize inventory as the core sees it at start-up. The meta layer's inventory installs itself in
// instance before the first scene loads; with none installed, start-up has nothing to prepare.
class IPrizeInventory {
public:
    static inline IPrizeInventory* instance = nullptr;

    virtual ~IPrizeInventory() = default;
    // Builds the still-locked item lists from the store; called once by GameInit.
    virtual void Init() = 0;
};
