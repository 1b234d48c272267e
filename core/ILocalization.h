#pragma once

// The string table as start-up sees it. The localisation code installs itself in instance before
// the first scene loads; with none installed every text shows its English source.
class ILocalization {
public:
    static inline ILocalization* instance = nullptr;

    virtual ~ILocalization() = default;
    // Loads the table for the device language; called once by GameInit.
    virtual void Init() = 0;
};
