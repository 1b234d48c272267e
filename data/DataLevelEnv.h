#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Color.h"
#include "engine/assets/FieldSet.h"

#include <vector>

namespace engine {
class GameObject;
struct Material;
}

// A city's level environment (roads, sky, buildings, props, fog, world-bend strengths, ball
// model), loaded from "LevelEnvs/<environmentId>" for the selected world. The street scenery, the
// world bend, the run objects and the progress scene read it; the game core only loads it and
// hands it on. Templates and materials are resource paths.
struct DataLevelEnv {
    static constexpr const char* kTypeName = "DataLevelEnv";
    static constexpr const char* kFolder = "LevelEnvs";

    // One look of the road and sky; the daily challenge's day index picks one of several.
    struct RoadSkyMaterial {
        engine::AssetRef<engine::Material> roadMaterial;
        engine::Color skyColor{0.55f, 0.75f, 0.95f, 1.0f};
        // A balloon set ("LevelEnvs/BalloonSets/Balloons<id>") instead of buildings; -1: none.
        int balloonSetId = -1;

        static void DeclareFields(engine::FieldSet<RoadSkyMaterial>& fields);
    };

    std::vector<engine::AssetRef<engine::GameObject>> buildings;
    std::vector<engine::AssetRef<engine::GameObject>> props;
    engine::AssetRef<engine::GameObject> groundTerrain;
    // The road when there are no variants, and the sidewalks always.
    engine::AssetRef<engine::Material> roadMaterial;
    engine::AssetRef<engine::Material> sidewalkMaterial;
    std::vector<RoadSkyMaterial> roadMaterials;
    // The street floats in the sky: no sidewalks, a ground box under the road, buildings 30 lower and
    // no side colliders.
    bool skyWorld = false;
    // Bend strengths in hundredths of the shader value.
    float curveStrengthX = 0.18f;
    float curveStrengthY = 0.18f;
    bool curveAnimateX = false;
    bool curveAnimateY = false;
    bool hasPoisonBubbles = false;
    bool hasHoleBase = false;
    // Rooms may hide the scenery beside them.
    bool clipSidePropsEnabled = false;
    // A mesh-renderer template that replaces the scene's sky mesh; none removes it.
    engine::AssetRef<engine::GameObject> sky;
    engine::Color fogColor{0.8f, 0.85f, 0.9f, 1.0f};
    float fogStartDistance = 20.0f;
    float fogEndDistance = 120.0f;
    engine::Color skyColor{0.55f, 0.75f, 0.95f, 1.0f};
    engine::AssetRef<engine::Material> progressGroundMaterial;
    std::vector<engine::AssetRef<engine::GameObject>> progressBackgroundBuildings;
    engine::Color progressFogColor{0.8f, 0.85f, 0.9f, 1.0f};
    float progressFogStartDistance = 20.0f;
    float progressFogEndDistance = 120.0f;
    // Room-object models that replace a template's default one; empty keeps the default.
    engine::AssetRef<engine::GameObject> boxModel;
    engine::AssetRef<engine::GameObject> barrierModel;
    engine::AssetRef<engine::GameObject> ballModel;
    engine::AssetRef<engine::GameObject> rampModelStart;
    engine::AssetRef<engine::GameObject> rampModelStraight;
    engine::AssetRef<engine::GameObject> rampModelEnd;
    bool hasClouds = true;
    // The sky camera shows its far fog plane.
    bool hasFogPlane = false;
    // Balloon sets instead of buildings.
    bool hasBalloons = false;
    // Not read.
    engine::AssetRef<engine::Material> skyMaterial;

    static void DeclareFields(engine::FieldSet<DataLevelEnv>& fields);
};
