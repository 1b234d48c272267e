#pragma once

#include "core/Poolable.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/PhysicMaterial.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class BoxCollider;
class GameObject;
class Transform;
}
class SpawnPoint;

// One street section: the road objects, obstacles, holes, pickups and spawn points of a stretch of
// street, laid end to end with the others by the street generator.
//
// The ground: the runner's origin is at its feet and the road's top is at y = 0. The room's root
// carries its floor: a box collider on the ground layer (23) with its top at y = 0, whose size
// along z is the room's length. The floor is a trigger while the room's own ground colliders
// (under the child tagged "RoadRoot", with gaps where the holes are) carry the runner; it turns
// solid once the room is emptied or its holes are closed.
class Room : public Poolable {
public:
    static constexpr float kBorderX = 9.4f;
    static constexpr float kSidewalkX = 39.15f;
    static constexpr float kBorderCenterY = 36.0f;
    static constexpr float kBorderWidth = 1.0f;
    static constexpr float kBorderHeight = 75.0f;
    static constexpr float kSidewalkCenterY = -1.0f;
    static constexpr float kSidewalkWidth = 60.0f;
    static constexpr float kSidewalkHeight = 3.0f;
    static constexpr int kLayerBorder = 9;
    static constexpr int kLayerGround = 23;
    static constexpr float kSpawnPointSpacing = 20.0f;
    static constexpr const char* kTagSideCollider = "SideCollider";
    static constexpr const char* kTagRoadRoot = "RoadRoot";
    static constexpr const char* kSpawnPointTemplate = "SpawnPoints/SpawnPointEnemy";
    static constexpr const char* kCoinTemplate = "Items/Coin";

    // Mirrors the index entry; only logged.
    int difficulty = 0;
    // Mirrors the index entry; not read.
    std::string tutorialLevel;
    // The room holds large holes and is emptied when the power-up clears the street; cleared once
    // emptied.
    bool replaceInPowerup = false;
    // The street scenery hides its side props beside this room.
    bool clipSideProps = false;
    // The generated side colliders start inactive.
    bool clipSideWalks = false;
    // Mirrors the index entry; not read.
    bool excludeFromChallenge = false;
    // Sequence distance at which the room begins.
    float distanceStart = 0.0f;
    // Capacity taken when made: a room first wakes and starts while a run is warm, which must not allocate.
    static constexpr size_t kReservedSpawnPoints = 16;
    std::vector<engine::Ref<SpawnPoint>> spawnPointsRunner;
    std::vector<engine::Ref<SpawnPoint>> spawnPointsChompa;

    // The coin trail creator fills this slot when it starts: it lays coins from startZ to endZ
    // under parent, made by CreateCoin, and appends them to out.
    static inline std::function<void(Room& room, float startZ, float endZ, std::vector<engine::GameObject*>& out)>
        coinTrailCreator;

    static void DeclareFields(engine::FieldSet<Room>& fields);

    Room();

    void Start() override;
    // A laid room keeps what it had: the pool hands out fresh copies.
    void Reset() override {}

    [[nodiscard]] float roomLength() const;
    [[nodiscard]] float roomOffset() const;
    [[nodiscard]] float roomStartZ() const;
    [[nodiscard]] float roomEndZ() const { return roomStartZ() + roomLength(); }
    [[nodiscard]] float distanceEnd() const { return distanceStart + roomLength(); }
    [[nodiscard]] bool IsInside(float z) const;

    // Resizes the floor along z with its start edge kept where it was.
    void SetLength(float length);
    void CreateSideColliders(const engine::PhysicMaterial& borderMaterial, const engine::PhysicMaterial& sidewalkMaterial);
    // Empties the room: every child off but the side colliders (on or off as asked), no spawn
    // points, a solid floor.
    void DisableFatals(bool activateSideColliders);
    void DisableHoles();
    void DisableLargeHoles();
    void GenerateCoinTrail();
    void GenerateSpawnPoints();
    // An inactive copy of the coin under parent at the world position (x, y, z); nullptr when the
    // coin template is missing.
    engine::GameObject* CreateCoin(float x, float y, float z, engine::Transform& parent);

    [[nodiscard]] engine::BoxCollider* floor() const;

private:
    void CollectSpawnPoints();
    void AddSideCollider(const char* name, int layer, const glm::vec3& center, const glm::vec3& size,
                         const engine::PhysicMaterial& material, bool navIgnore);
};
