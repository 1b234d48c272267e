#pragma once

#include "core/ModelPool.h"
#include "core/Singleton.h"
#include "data/DataLevelEnv.h"
#include "engine/assets/AssetRef.h"
#include "engine/scene/Ref.h"
#include "run/ILevelEnvFog.h"
#include "run/ILevelLook.h"
#include "street/IStreetEnvironment.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
}
class Room;
class RoadTile;
struct DataBalloonSet;

// The street scenery: a ring of road tiles that leapfrog ahead of the camera rig, each redrawn
// with buildings and props from two model pools, the ground plane that follows the rig, and the run
// fog and sky colour of the current city's level environment. Also answers the environment's looks
// to the street generator, the run cameras and the room objects. The single manager of the run
// scene.
class BackgroundScroller : public Singleton<BackgroundScroller>,
                           public IStreetEnvironment,
                           public ILevelEnvFog,
                           public ILevelLook {
public:
    // The ground plane stays this far behind the camera rig.
    static constexpr float kGroundPlaneBehind = 8.0f;
    static constexpr const char* kNoBuildingsLog = "BackgroundScroller : the environment has no buildings";

    // The road tiles placed in the scene, in street order.
    std::vector<engine::Ref<RoadTile>> backgrounds0;
    engine::Ref<engine::GameObject> groundPlane;
    // Extra tiles made at start, copies of the scene tiles in turn.
    int tileCount = 15;
    // A tile whose far end is this far behind the camera rig jumps to the front.
    float backDrawDistance = 20.0f;
    // Parent of the pooled models; this object when not set.
    engine::Ref<engine::GameObject> poolParent;
    // The sky camera whose background takes the sky colour; the one with a CameraSkybox when not set.
    engine::Ref<engine::Camera> skyboxCamera;
    // The environment of a scene opened without a world registry (and of tests).
    engine::AssetRef<DataLevelEnv> editorEnvironment;

    std::vector<engine::Ref<RoadTile>> backgrounds;
    std::optional<ModelPool> buildingsCache;
    std::optional<ModelPool> propsCache;
    engine::Ref<engine::GameObject> groundTerrain;
    // The next variant the developer reload shows.
    int temptest = 0;

    static void DeclareFields(engine::FieldSet<BackgroundScroller>& fields);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Called at run start; the ring already runs.
    void StartRun() {}
    // Developer action: shows the next road/sky variant. Nothing without variants.
    void ReloadRoads();

    [[nodiscard]] const DataLevelEnv& levelEnv() const { return mEnv; }
    // Replaces the environment before the scroller wakes (tests and tools); it then ignores the
    // registry and editorEnvironment.
    void SetEnvironment(const DataLevelEnv& env);
    // The day's variant index: day mod count, never negative; count must be positive.
    [[nodiscard]] static int VariantIndex(int dayIndex, int count);
    [[nodiscard]] static int DayIndex();
    // The camera rig's z (the main camera's in a scene without a rig).
    [[nodiscard]] float CameraZ() const;
    [[nodiscard]] engine::Camera* SkyboxCamera();
    [[nodiscard]] bool hasBuildings() const { return mHasBuildings; }

    // IStreetEnvironment
    [[nodiscard]] bool IsSkyWorld() const override { return mEnv.skyWorld; }
    // ILevelEnvFog
    [[nodiscard]] LevelEnvFog Read(const DataLevelEnv& env) const override;
    // ILevelLook
    [[nodiscard]] bool hasPoisonBubbles() const override { return mEnv.hasPoisonBubbles; }
    [[nodiscard]] bool hasHoleBase() const override { return mEnv.hasHoleBase; }
    [[nodiscard]] std::string ModelFor(std::string_view slot) const override;

private:
    void ResolveEnvironment();
    void MakeTiles();
    // Fills the buildings pool for the variant (balloons when it names a set and the city has
    // balloons, else the city's buildings) with enough models for every slot; returns the fill rate
    // for the tiles.
    float FillBuildingsPool(const DataLevelEnv::RoadSkyMaterial* variant);
    void FillPropsPool();
    void PrepareModels(const ModelPool& pool, bool props);
    void ApplySkyColor(const engine::Color& fogColor, const engine::Color& background);
    void HandleRoom(Room& room);
    [[nodiscard]] const DataLevelEnv::RoadSkyMaterial* Variant(int index) const;
    [[nodiscard]] engine::Transform* PoolParent();
    [[nodiscard]] static std::vector<std::string> Paths(const std::vector<engine::AssetRef<engine::GameObject>>& refs);

    DataLevelEnv mEnv;
    bool mEnvGiven = false;
    bool mHasBuildings = false;
    bool mStarted = false;
    bool mSubscribed = false;
};
