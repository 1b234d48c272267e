/*
 * Builds one CityEngine per usable world record and keeps track of which world is selected,
 * together with a copy of that world's environment and its current object. Start() fills the
 * registry first, because everything after it looks cities up there, and then applies the stored
 * selection. Each change of selection goes through Select(), which refreshes the environment and
 * the current object together so that both belong to selectedWorld. Progress figures are not kept
 * here; they are asked of the city at each call. Lookups return nullptr for an unknown world, and
 * the getters turn that into neutral values.
 */
#include "core/BuildingManager.h"

#include <string>
#include <vector>

#include "core/CityEngine.h"
#include "core/PlayerData.h"
#include "core/RecordFolder.h"
#include "data/DataCollectibleIndex.h"
#include "data/DataGameConfig.h"
#include "data/DataLevelEnv.h"
#include "data/DataWorld.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/Resources.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

constexpr std::string_view kCollectionVersionKey = "C_VERSION";

void LogLeftOut(const std::string& path, int world, std::string_view reason) {
    engine::LogErrorF("World data error: {0}.json: world {1} {2}; left out", path, world, reason);
}

// The world's record with every value the game cannot use put back to its default, each logged.
DataWorld Usable(const engine::Resources& resources, const std::string& path, const DataWorld& loaded) {
    // The loaded record is const, so corrections go into a copy and the city receives that copy.
    DataWorld world = loaded;
    const DataWorld defaults;
    const std::string file = path + ".json";
    // Zero is refused here as well as negatives, while maxRunnersPerRoom below accepts 0 as a real
    // setting.
    if (world.roomDifficultyIncreaseDistance <= 0) {
        engine::ReportUnusableValue(file, "roomDifficultyIncreaseDistance",
                                    std::to_string(world.roomDifficultyIncreaseDistance),
                                    std::to_string(defaults.roomDifficultyIncreaseDistance));
        world.roomDifficultyIncreaseDistance = defaults.roomDifficultyIncreaseDistance;
    }
    if (world.maxRunnersPerRoom < 0) {
        engine::ReportUnusableValue(file, "maxRunnersPerRoom", std::to_string(world.maxRunnersPerRoom),
                                    std::to_string(defaults.maxRunnersPerRoom));
        world.maxRunnersPerRoom = defaults.maxRunnersPerRoom;
    }
    if (!resources.Exists(std::string(DataLevelEnv::kFolder) + "/" + world.environmentId, engine::ResourceKind::Record)) {
        engine::ReportUnusableValue(file, "environmentId", "\"" + world.environmentId + "\"",
                                    "\"" + defaults.environmentId + "\"");
        // The default id is not looked up itself; LoadEnvironment() copes if no record exists for
        // it either.
        world.environmentId = defaults.environmentId;
    }
    return world;
}

}  // namespace

// The game config is loaded in Awake() because Start() creates the cities, and CityEngine::Init()
// may read maxObjectsPerWorld from it.
void BuildingManager::Awake() {
    Singleton<BuildingManager>::Awake();
    if (engine::Resources* resources = GetWorld().Service<engine::Resources>()) {
        DataGameConfig::EnsureLoaded(*resources);
    }
}

void BuildingManager::Start() {
    InitCityEngines();
    // These two calls run for the initial selectedWorld, so env and currentCollectible are settled
    // even when the selection below is refused because world 1 is not loaded.
    LoadEnvironment();
    UpdateCurrentCollectible();
    const PlayerData* store = PlayerData::instance;
    int stored = store != nullptr ? store->GetWorldSelection() : 1;
    // A stored number may no longer fit the loaded worlds: with three city worlds, a stored 4
    // falls back to 1. The GetCity() test also covers a number within the range whose record was
    // left out.
    if (stored < 1 || stored > worldCount() || GetCity(stored) == nullptr) {
        stored = 1;
    }
    UpdateSelectedWorld(stored);
    PlayerData::OnResetProgress.Add(this, &BuildingManager::HandleResetProgress);
    mIsSubscribed = true;
}

// A world torn down as a whole frees its objects without OnDestroy, so the class-wide
// subscription is dropped here too.
BuildingManager::~BuildingManager() { Unsubscribe(); }

void BuildingManager::OnDestroy() {
    Unsubscribe();
    Singleton<BuildingManager>::OnDestroy();
}

// Runs from both OnDestroy() and the destructor. The flag makes the second call do nothing, and
// also covers an object destroyed before Start() subscribed.
void BuildingManager::Unsubscribe() {
    if (mIsSubscribed) {
        PlayerData::OnResetProgress.Remove(this, &BuildingManager::HandleResetProgress);
        mIsSubscribed = false;
    }
}

// The cities and the selection were built from the progress that has just been reset, so the whole
// object goes instead of being patched up.
void BuildingManager::HandleResetProgress() { GetWorld().Destroy(GetGameObject()); }

void BuildingManager::InitCityEngines() {
    // Cities of an earlier call are scene objects of their own, so clearing the map alone would
    // leave them in the world. A Ref may already be empty, hence the check.
    for (auto& [number, city] : cities) {
        if (CityEngine* engine = city.Get()) {
            GetWorld().Destroy(engine->GetGameObject());
        }
    }
    cities.clear();
    engine::Resources* resources = GetWorld().Service<engine::Resources>();
    PlayerData* store = PlayerData::instance;
    if (resources == nullptr || store == nullptr) {
        engine::LogError("BuildingManager : no resources or PlayerData; no worlds");
        return;
    }
    engine::PrefsStore& prefs = store->Store();
    const std::vector<const DataCollectibleIndex*> indices = resources->LoadAll<DataCollectibleIndex>(DataCollectibleIndex::kFolder);
    // Read once before the loop, so the merge decision is the same for every world of this pass.
    const bool isMergeDue = prefs.GetInt(kCollectionVersionKey, 0) == 0;

    for (const auto& [path, world] : LoadRecordsWithPaths<DataWorld>(*resources, DataWorld::kFolder)) {
        // Only worlds that made it into the map count as taken. If the first record with a number
        // was left out, a later one with the same number can still be used.
        if (cities.contains(world->world)) {
            LogLeftOut(path, world->world, "repeats a world number already loaded");
            continue;
        }
        const DataCollectibleIndex* source = nullptr;
        // The first index with the world's number wins; further ones with that number are ignored.
        for (const DataCollectibleIndex* index : indices) {
            if (index->world == world->world) {
                source = index;
                break;
            }
        }
        if (source == nullptr) {
            LogLeftOut(path, world->world, "has no collectible index");
            continue;
        }
        // Load() works on a copy because the shared records are const. It has to come before the
        // count check and before Create(), which expects a loaded index.
        DataCollectibleIndex index = *source;
        index.Load(*resources);
        if (index.count == 0) {
            LogLeftOut(path, world->world, "has no objects");
            continue;
        }
        CityEngine* city = CityEngine::Create(Usable(*resources, path, *world), index, GetTransform());
        cities.emplace(world->world, engine::Ref<CityEngine>(city));
        if (isMergeDue) {
            engine::LogWarning("Merge collection");
            for (const DataCollectibleIndex::CollectibleData& entry : index.collectibles) {
                if (entry.legacyid.empty()) {
                    continue;
                }
                // The default of -1 tells an absent entry from a stored level 0, so level 0 is
                // carried over too, while a missing one leaves the new id untouched.
                const int level = prefs.GetInt("C_" + entry.legacyid, -1);
                if (level >= 0) {
                    prefs.SetInt("C_" + entry.id, level);
                }
            }
        }
    }
    // Set after the loop, once the old levels are copied. Without this flag each later start would
    // copy them again, overwriting levels since stored under the new ids.
    prefs.SetInt(kCollectionVersionKey, 1);
    prefs.Flush();
}

CityEngine* BuildingManager::GetCity(int world) const {
    const auto found = cities.find(world);
    return found != cities.end() ? found->second.Get() : nullptr;
}

CityEngine* BuildingManager::dailyChallenge() const { return GetCity(DataWorld::CHALLENGE_WORLD); }

// Counts map entries rather than taking the highest number: worlds 1, 2 and 3 plus the challenge
// world give 3.
int BuildingManager::worldCount() const {
    int count = 0;
    for (const auto& [number, city] : cities) {
        if (number != DataWorld::CHALLENGE_WORLD) {
            ++count;
        }
    }
    return count;
}

int BuildingManager::GetTotalObjectsOwned() const {
    int total = 0;
    // Visits worlds by number from 1 to worldCount(), so city worlds need to be numbered without
    // gaps to be all included. The challenge world's objects are not meant to count.
    for (int world = 1; world <= worldCount(); ++world) {
        if (const CityEngine* city = GetCity(world)) {
            total = engine::Mathf::SaturatingAdd(total, city->GetObjectsOwned());
        }
    }
    return total;
}

CityEngine* BuildingManager::GetCurrentCity() const { return GetCity(selectedWorld); }

// Does no check of its own; both callers first make sure the world is in the registry.
// selectedWorld must change before the two refreshes, since they read it through GetCurrentCity().
// Selecting the same world twice makes previousWorld equal to selectedWorld.
void BuildingManager::Select(int world) {
    previousWorld = selectedWorld;
    selectedWorld = world;
    LoadEnvironment();
    UpdateCurrentCollectible();
}

void BuildingManager::UpdateSelectedWorld(int world) {
    if (GetCity(world) == nullptr) {
        engine::LogWarningF("BuildingManager : world {0} is not loaded; selection kept", world);
        return;
    }
    Select(world);
    if (PlayerData* store = PlayerData::instance) {
        store->SetWorldSelection(world);
    }
}

void BuildingManager::SelectDailyChallenge() {
    if (dailyChallenge() == nullptr) {
        engine::LogWarning("BuildingManager : the challenge world is not loaded; selection kept");
        return;
    }
    Select(DataWorld::CHALLENGE_WORLD);
}

// The object is a snapshot. After an object is completed this must run again, or
// currentCollectible still describes the finished one.
void BuildingManager::UpdateCurrentCollectible() {
    const CityEngine* city = GetCurrentCity();
    currentCollectible = city != nullptr ? city->GetCurrentObject() : std::nullopt;
}

std::optional<DataCollectibleDef> BuildingManager::GetWorldCurrentCollectible(int world) const {
    const CityEngine* city = GetCity(world);
    return city != nullptr ? city->GetCurrentObject() : std::nullopt;
}

void BuildingManager::LoadEnvironment() {
    // Cleared first, so that any early return below leaves no environment rather than the previous
    // world's.
    env.reset();
    const CityEngine* city = GetCurrentCity();
    engine::Resources* resources = GetWorld().Service<engine::Resources>();
    if (city == nullptr || resources == nullptr) {
        return;
    }
    const std::string path = std::string(DataLevelEnv::kFolder) + "/" + city->data.environmentId;
    // A missing environment is allowed (none); only a broken one is worth a log line, which the
    // loader writes.
    if (!resources->Exists(path, engine::ResourceKind::Record)) {
        return;
    }
    if (const DataLevelEnv* loaded = resources->Load<DataLevelEnv>(path)) {
        env = *loaded;
    }
}

int BuildingManager::GetLevelProgress() const {
    const CityEngine* city = GetCurrentCity();
    return city != nullptr ? city->GetProgress() : 1;
}

BuildingManager::Level BuildingManager::GetCurrentLevel() const {
    Level level;
    level.world = selectedWorld;
    // Decided by number first, so the flag is also right when the city is not loaded; a loaded
    // city then gives its own answer.
    level.isChallenge = selectedWorld == DataWorld::CHALLENGE_WORLD;
    if (const CityEngine* city = GetCurrentCity()) {
        // With 4 objects owned the level is 5. The saturating add keeps a huge stored count from
        // wrapping to a negative level.
        level.level = engine::Mathf::SaturatingAdd(city->GetObjectsOwned(), 1);
        level.progress = city->GetProgress();
        level.isChallenge = city->isChallenge();
    }
    return level;
}

int BuildingManager::GetRunnersPerRoom() const {
    const CityEngine* city = GetCurrentCity();
    return city != nullptr ? city->GetRunnersPerRoom() : 0;
}

// Compares the live part number with the cached object's number of parts, so it relies on
// currentCollectible being up to date. For an object of 3 levels it is true at part 3, and it is
// false when no object could be loaded.
bool BuildingManager::IsLastLevelOfObject() const {
    return currentCollectible.has_value() && GetLevelProgress() == currentCollectible->levels;
}
