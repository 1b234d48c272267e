#pragma once

#include "engine/assets/Color.h"

struct DataLevelEnv;

// The fog values of a city's level environment that the run cameras read.
struct LevelEnvFog {
    bool hasFogPlane = false;
    engine::Color progressFogColor{0.8f, 0.85f, 0.9f, 1.0f};
    float progressFogStartDistance = 20.0f;
    float progressFogEndDistance = 120.0f;
};

// Reads those values from a level environment record. The street scenery owns the record's fields:
// it implements this and puts itself into `current` when it starts (and clears it when it goes);
// with none, there is no fog plane and no progress fog.
class ILevelEnvFog {
public:
    virtual ~ILevelEnvFog() = default;
    [[nodiscard]] virtual LevelEnvFog Read(const DataLevelEnv& env) const = 0;

    static inline ILevelEnvFog* current = nullptr;

    // The current city's values (through BuildingManager), or nothing when the manager, its
    // environment or a reader is missing.
    [[nodiscard]] static bool ReadCurrent(LevelEnvFog& out);
};
