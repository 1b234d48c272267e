#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
}
class ModelPool;
class Room;
struct DataLevelEnv;

// One road tile of the scenery ring: road and sidewalks with a building on each side and sidewalk
// props, redrawn from the scroller's model pools each time the tile jumps to the front.
class RoadTile : public engine::Component {
public:
    // Sky worlds hang their buildings this much lower.
    static constexpr float kSkyWorldBuildingDrop = 30.0f;
    static constexpr float kBuildingScaleMin = 1.0f;
    static constexpr float kBuildingScaleMax = 1.5f;
    // A placement draws a new prop when a draw in 0..98 is at most 35.
    static constexpr int kPropDrawRange = 99;
    static constexpr int kPropDrawMax = 35;

    // Extent along z; the tile's z is its middle.
    float length = 20.0f;
    // The template this tile is an instance of; the scroller's extra tiles are made from it.
    std::string templatePath;
    // Spare child slots kept on each placement and beside each building marker.
    static constexpr int kReservedChildren = 4;

    std::vector<engine::Ref<engine::GameObject>> propsPlacementsLeft;
    std::vector<engine::Ref<engine::GameObject>> propsPlacementsRight;
    engine::Ref<engine::GameObject> currentPropLeft;
    engine::Ref<engine::GameObject> currentPropRight;
    engine::Ref<engine::GameObject> currentBuildingLeft;
    engine::Ref<engine::GameObject> currentBuildingRight;
    engine::Ref<engine::MeshRenderer> road;
    std::vector<engine::Ref<engine::GameObject>> sidewalks;
    engine::Ref<engine::GameObject> roadGroundBox;
    // Where the buildings stand (markers, hidden when the tile starts).
    engine::Ref<engine::GameObject> buildingLeft;
    engine::Ref<engine::GameObject> buildingRight;
    // The scroller's pools; nullptr when the environment has none of that kind. The scroller owns
    // them and outlives its tiles' calls.
    ModelPool* buildings = nullptr;
    ModelPool* props = nullptr;
    float buildingFillRate = 1.0f;
    bool clipSidePropsEnabled = true;

    static void DeclareFields(engine::FieldSet<RoadTile>& fields);

    // Places the props drawn in an earlier frame.
    void Update() override;

    // The environment has props.
    [[nodiscard]] bool hasSideProps() const { return props != nullptr; }
    [[nodiscard]] float farEndZ() const;

    // First dressing of the tile for the environment and day.
    void Init(ModelPool* buildingsPool, ModelPool* propsPool, int dayIndex);
    // After a jump to the front: new buildings and props, hidden again beside a room that clips them.
    void ResetTile();
    // The developer reload: the variant's road and no buildings until the next reset.
    void Reload(int dayIndex);
    // Hides the current buildings and props when the room clips side props and holds this tile.
    void ClipBeside(const Room& room);
    void DrawBuildings();
    void DrawProps();
    void DestroyBuildings();

private:
    void DrawBuilding(engine::Ref<engine::GameObject>& current, const engine::Ref<engine::GameObject>& marker);
    void DrawProp(engine::Ref<engine::GameObject>& current, const engine::Ref<engine::GameObject>& placement, bool mirrored);
    void HideCurrent();
    void ApplyRoadMaterial(int dayIndex);
    void PlacePending(int side);
    [[nodiscard]] const DataLevelEnv& Env() const;
    [[nodiscard]] bool IsSkyWorld() const;

    // A prop put to sleep, waiting for the next frame to be placed (one per side: a later draw on
    // the same side replaces it). Kept here rather than in a routine, so a reset allocates nothing.
    struct PendingProp {
        engine::Ref<engine::GameObject> prop;
        engine::Ref<engine::GameObject> placement;
        int64_t drawnInFrame = -1;
    };
    PendingProp mPending[2];
};
