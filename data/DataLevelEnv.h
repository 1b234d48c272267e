#pragma once

#include "engine/assets/FieldSet.h"

// A city's level environment (roads, sky, buildings, props, fog, world-bend strengths, ball
// model), loaded from "LevelEnvs/<environmentId>" for the selected world. The street and scenery
// code declares its fields; the game core only loads it and hands it on.
struct DataLevelEnv {
    static constexpr const char* kTypeName = "DataLevelEnv";
    static constexpr const char* kFolder = "LevelEnvs";

    static void DeclareFields(engine::FieldSet<DataLevelEnv>&) {}
};
