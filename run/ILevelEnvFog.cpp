/*
 * Fetches the current city's fog values, leaving the caller's struct untouched when any link is
 * missing.
 */
#include "run/ILevelEnvFog.h"

#include "core/BuildingManager.h"

bool ILevelEnvFog::ReadCurrent(LevelEnvFog& out) {
    if (BuildingManager::instance == nullptr || current == nullptr) return false;
    const DataLevelEnv* env = BuildingManager::instance->environment();
    if (env == nullptr) return false;
    out = current->Read(*env);
    return true;
}
