/*
 * Measures, empties and fills one street section around the box collider on its root. That box is
 * the single source for length, start edge and solidity: SetLength changes it, the measuring
 * methods read it afresh on each call, and side colliders, coins and spawn points are laid along
 * the stretch it gives. Side colliders copy its centre and length when they are made, so a resize
 * has to come before CreateSideColliders. The Disable methods switch hazards off and turn the
 * floor solid.
 */
#include "street/Room.h"

#include "engine/assets/Resources.h"
#include "engine/components/BoxCollider.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"
#include "street/BorderManager.h"
#include "engine/components/NavMeshIgnore.h"
#include "street/SpawnPoint.h"

#include <fmt/format.h>

namespace {

// Searches in pre-order: a child is tested before its own descendants, and those before its next
// sibling. The root itself is not tested, and the first match wins.
engine::Transform* FindTaggedDepthFirst(engine::Transform& root, std::string_view tag) {
    for (engine::Transform* child : root.Children()) {
        if (child->GetGameObject().CompareTag(tag)) {
            return child;
        }
        if (engine::Transform* found = FindTaggedDepthFirst(*child, tag)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

void Room::DeclareFields(engine::FieldSet<Room>& fields) {
    fields.Add("difficulty", &Room::difficulty)
        .Add("tutorialLevel", &Room::tutorialLevel)
        .Add("replaceInPowerup", &Room::replaceInPowerup)
        .Add("clipSideProps", &Room::clipSideProps)
        .Add("clipSideWalks", &Room::clipSideWalks)
        .Add("excludeFromChallenge", &Room::excludeFromChallenge);
}

Room::Room() {
    spawnPointsRunner.reserve(kReservedSpawnPoints);
    spawnPointsChompa.reserve(kReservedSpawnPoints);
}

void Room::Start() { CollectSpawnPoints(); }

// Appends to both lists without clearing them. Disabled points are passed over, and a point of any
// other type lands in neither list.
void Room::CollectSpawnPoints() {
    GetGameObject().ForEachComponentInChildren<SpawnPoint>([this](SpawnPoint& point) {
        if (!point.Enabled()) return;
        if (point.type == SpawnPoint::SpawnType::Runner) {
            spawnPointsRunner.emplace_back(&point);
        } else if (point.type == SpawnPoint::SpawnType::Chompa) {
            spawnPointsChompa.emplace_back(&point);
        }
    });
}

engine::BoxCollider* Room::floor() const { return GetComponent<engine::BoxCollider>(); }

float Room::roomLength() const {
    const engine::BoxCollider* box = floor();
    return box != nullptr ? box->Size().z : 0.0f;
}

// Distance from the floor's start edge to the room's origin. A box 20 long centred at z 0 gives
// 10, so a room standing at z 100 starts at 90.
float Room::roomOffset() const {
    const engine::BoxCollider* box = floor();
    return box != nullptr ? box->Size().z * 0.5f - box->Center().z : 0.0f;
}

float Room::roomStartZ() const { return GetTransform().Position().z - roomOffset(); }

// Both edges count as inside, so a z on the seam of two touching rooms is inside both.
bool Room::IsInside(float z) const {
    const float start = roomStartZ();
    return start <= z && z <= start + roomLength();
}

void Room::SetLength(float length) {
    engine::BoxCollider* box = floor();
    if (box == nullptr) {
        return;
    }
    glm::vec3 size = box->Size();
    glm::vec3 center = box->Center();
    // Half the growth goes into the centre, which pins the start edge. Going from length 20 and
    // centre 0 to length 50 moves the centre to 15, and roomOffset stays 25 - 15 = 10.
    center.z += (length - size.z) * 0.5f;
    size.z = length;
    box->SetSize(size);
    box->SetCenter(center);
}

void Room::AddSideCollider(const char* name, int layer, const glm::vec3& center, const glm::vec3& size,
                           const engine::PhysicMaterial& material, bool navIgnore) {
    engine::GameObject& side = GetWorld().CreateObject(name, &GetTransform());
    side.SetLayer(layer);
    side.SetTag(kTagSideCollider);
    // With the child at the room's origin, the box centre can be given in the same coordinates as
    // the floor's.
    side.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    auto* box = side.AddComponent<engine::BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
    box->SetMaterial(material);
    if (navIgnore) {
        side.AddComponent<engine::NavMeshIgnore>();
    }
    side.SetActive(!clipSideWalks);
}

// Builds a border and a sidewalk on each side. The border spans 8.9 to 9.9 from the middle and the
// sidewalk 9.15 to 69.15, so the two overlap and leave no slit between them.
void Room::CreateSideColliders(const engine::PhysicMaterial& borderMaterial,
                               const engine::PhysicMaterial& sidewalkMaterial) {
    const engine::BoxCollider* box = floor();
    if (box == nullptr) {
        return;
    }
    const float centerZ = box->Center().z;
    const float length = box->Size().z;
    for (const float side : {-1.0f, 1.0f}) {
        AddSideCollider("BorderCollider", kLayerBorder, {side * kBorderX, kBorderCenterY, centerZ},
                        {kBorderWidth, kBorderHeight, length}, borderMaterial, false);
        AddSideCollider("SidewalkCollider", kLayerGround, {side * kSidewalkX, kSidewalkCenterY, centerZ},
                        {kSidewalkWidth, kSidewalkHeight, length}, sidewalkMaterial, true);
    }
}

void Room::DisableFatals(bool activateSideColliders) {
    for (engine::Transform* child : GetTransform().Children()) {
        engine::GameObject& object = child->GetGameObject();
        // The road objects go off here too, as children without the side collider tag. The floor
        // is a component of the root, so it stays.
        object.SetActive(object.CompareTag(kTagSideCollider) && activateSideColliders);
    }
    spawnPointsRunner.clear();
    spawnPointsChompa.clear();
    clipSideWalks = false;
    // With the room's own ground switched off, a floor left as a trigger would let the runner fall
    // through.
    if (engine::BoxCollider* box = floor()) {
        box->SetIsTrigger(false);
    }
}

void Room::DisableHoles() {
    if (engine::BoxCollider* box = floor()) {
        box->SetIsTrigger(false);
    }
    if (engine::Transform* road = FindTaggedDepthFirst(GetTransform(), kTagRoadRoot)) {
        road->GetGameObject().SetActive(false);
    }
}

void Room::DisableLargeHoles() {
    if (!replaceInPowerup) {
        return;
    }
    engine::LogInfo(fmt::format("Powerup: remove room {} {}", GetGameObject().Name(), roomStartZ()));
    DisableFatals(false);
    replaceInPowerup = false;
}

void Room::GenerateCoinTrail() {
    if (!coinTrailCreator) {
        return;
    }
    std::vector<engine::GameObject*> coins;
    const float start = roomStartZ();
    coinTrailCreator(*this, start, start + roomLength(), coins);
    // CreateCoin hands coins out switched off, so they are turned on here once the whole trail is
    // laid.
    for (engine::GameObject* coin : coins) {
        if (coin != nullptr) coin->SetActive(true);
    }
}

engine::GameObject* Room::CreateCoin(float x, float y, float z, engine::Transform& parent) {
    auto* loader = GetWorld().Service<engine::TemplateLoader>();
    if (loader == nullptr) {
        return nullptr;
    }
    engine::TemplateLoader::Options options;
    options.Parent = &parent;
    options.Active = false;
    engine::GameObject* coin = loader->Instantiate(kCoinTemplate, options);
    if (coin != nullptr) {
        coin->GetTransform().SetPosition({x, y, z});
    }
    return coin;
}

void Room::GenerateSpawnPoints() {
    spawnPointsRunner.clear();
    auto* loader = GetWorld().Service<engine::TemplateLoader>();
    if (loader == nullptr) {
        return;
    }
    const float start = roomStartZ();
    const float end = start + roomLength();
    const float y = GetTransform().Position().y;
    // The end is exclusive: a room 50 long gets points at 0, 20 and 40 from its start, and one of
    // length 0 gets none.
    for (float z = start; z < end; z += kSpawnPointSpacing) {
        // The engine's own generator, not a keyed stream: these points need not repeat by seed.
        float x = 0.0f;
        if (BorderManager::instance != nullptr) {
            x = BorderManager::instance->GetLevelRandomX(z);
        } else if (auto* random = GetWorld().Service<engine::Random>()) {
            x = random->Range(-BorderManager::kDefaultLimitX, BorderManager::kDefaultLimitX);
        }
        engine::TemplateLoader::Options options;
        options.Parent = &GetTransform();
        options.Active = false;
        engine::GameObject* copy = loader->Instantiate(kSpawnPointTemplate, options);
        if (copy == nullptr) {
            return;
        }
        copy->GetTransform().SetPosition({x, y, z});
        copy->SetActive(true);
        if (auto* point = copy->GetComponent<SpawnPoint>()) {
            spawnPointsRunner.emplace_back(point);
        }
    }
}
