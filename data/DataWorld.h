#pragma once

#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/FieldSet.h"

namespace engine {
struct Material;
}

// One world (a city, or the daily challenge): its number, name, unlock rule, street tuning and
// the fixed paint targets that replace the formula. One record per world in "Worlds"; its objects
// come from the collectible index of the same number.
struct DataWorld {
    static constexpr const char* kTypeName = "DataWorld";
    static constexpr const char* kFolder = "Worlds";
    static constexpr int CHALLENGE_WORLD = 100;

    // A fixed paint target. In the challenge world level is one integer (the object level); in a
    // city it is "level-part" (read with ObjectProgress).
    struct CustomPaintTarget {
        std::string level;
        int paintTarget = 0;

        static void DeclareFields(engine::FieldSet<CustomPaintTarget>& fields);
    };

    int world = 1;
    std::string worldName = "World name";
    int unlockPriceTickets = 0;
    // Objects owned over all city worlds that unlock this one.
    int unlockObjects = 0;
    int roomDifficultyIncreaseDistance = 300;
    int maxRunnersPerRoom = 3;
    // Asset name under "LevelEnvs/".
    std::string environmentId = "Env1";
    // Sprite resources (selector picture, album header) and the album background material.
    engine::AssetRef<void> photoSprite;
    engine::AssetRef<engine::Material> collectionPanelBackgroundMaterial;
    engine::AssetRef<void> collectionHeaderSprite;
    std::vector<CustomPaintTarget> customPaintTargetsFirstObject;

    [[nodiscard]] bool isChallenge() const { return world == CHALLENGE_WORLD; }

    static void DeclareFields(engine::FieldSet<DataWorld>& fields);
};
