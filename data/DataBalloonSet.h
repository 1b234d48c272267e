#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/FieldSet.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// A set of balloon models that float beside the street in place of buildings, in environments that
// have balloons; the road/sky variant names it by id.
struct DataBalloonSet {
    static constexpr const char* kTypeName = "DataBalloonSet";
    static constexpr const char* kPathPrefix = "LevelEnvs/BalloonSets/Balloons";

    std::vector<engine::AssetRef<engine::GameObject>> balloons;
    // Share of building slots that get a balloon.
    float fillRate = 0.7f;

    [[nodiscard]] static std::string PathOf(int id) { return kPathPrefix + std::to_string(id); }

    static void DeclareFields(engine::FieldSet<DataBalloonSet>& fields);
};
