/*
 * Plans the street as a sequence of room templates and lays them one by one as the runner
 * advances. Start seeds the random streams, fills the pools, and has GenerateNextRoomSequence plan
 * the first stretch and put a copy of each room in the object pool. Once StartRoomGeneration sets
 * isEnabled, Update lays the next planned room through AddRoom, removes rooms left behind the
 * camera and tracks the one the runner is in. farhtestRoomEndZ is the end of the laid street,
 * while roomSequence.totalLength is the end of the planned one. RestoreGame empties the rooms
 * around the runner.
 */
#include "street/RoomGenerator.h"

#include "core/BuildingManager.h"
#include "core/CityEngine.h"
#include "core/Level.h"
#include "core/MyRandom.h"
#include "engine/assets/Resources.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Stopwatch.h"
#include "run/KickableParent.h"
#include "run/CameraFollow.h"
#include "run/PlayerPowerupController.h"
#include "run/RocketController.h"
#include "street/ICameraRig.h"
#include "street/IDailyChallengeSeed.h"
#include "street/IDeveloperOverlay.h"
#include "street/IDistanceLine.h"
#include "street/INavMeshUpdater.h"
#include "street/IRivalRestore.h"
#include "street/IStreetEnvironment.h"
#include "street/IStreetStretches.h"
#include "street/Room.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

void RoomGenerator::DeclareFields(engine::FieldSet<RoomGenerator>& fields) {
    fields.Add("roomEmpty", &RoomGenerator::roomEmpty)
        .Add("roomEmptyPath", &RoomGenerator::roomEmptyPath)
        .Add("testRooms", &RoomGenerator::testRooms)
        .Add("roomDrawDistance", &RoomGenerator::roomDrawDistance)
        .Add("drawDistanceBack", &RoomGenerator::drawDistanceBack)
        .Add("firstRoomStartDistance", &RoomGenerator::firstRoomStartDistance)
        .Add("distanceLine", &RoomGenerator::distanceLine)
        .Add("goalLine", &RoomGenerator::goalLine)
        .Add("roomParent", &RoomGenerator::roomParent)
        .Add("physicsMaterialBorder", &RoomGenerator::physicsMaterialBorder)
        .Add("physicsMaterialSidewalk", &RoomGenerator::physicsMaterialSidewalk);
}

void RoomGenerator::Awake() {
    Singleton<RoomGenerator>::Awake();
    // A second generator stops here: it makes no pool and leaves the shared slots below to the one
    // that holds instance.
    if (instance != this) {
        return;
    }
    pool.emplace(GetWorld());
    currentRooms.reserve(32);
    roomsToRemove.reserve(32);
    IRoomCulling::current = this;
    IStreetSpeed::current = this;
    ICurrentRoom::current = this;
    KickableParent::find = &RoomGenerator::kickableParent;
}

void RoomGenerator::Start() {
    engine::LogInfo(fmt::format("Debug speed factor {}", speedLevelFactor() * kSpeedFactorScale));
    // Has to run before any room is drawn, because the draws behind the first sequence below take
    // from these streams.
    SeedStreams();
    const engine::Stopwatch watch = engine::Stopwatch::StartNew();
    engine::GameObject& root = GetWorld().CreateObject(kPoolRootName, nullptr);
    root.GetTransform().SetParent(&GetTransform(), true);
    poolRoot.Reset(&root);
    if (hasDistanceLine()) {
        if (IDistanceLine* line = distanceLineImpl()) {
            // The first gate lies one interval into the street. GenerateNextRoomSequence moves the
            // marker on from there as it plans past each gate.
            marker = line->UpdateInterval();
        }
    }
    if (Room* empty = roomEmpty.Get()) {
        empty->GetGameObject().SetActive(false);
    }

    if (auto* resources = GetWorld().Service<engine::Resources>()) {
        mIndex = resources->Load<DataRoomIndex>(DataRoomIndex::kResourcePath);
    }
    if (mIndex == nullptr) {
        engine::LogError("RoomGenerator: no room index at RoomIndex");
        // Without the index no street can be laid and a run would never end.
        if (auto* platform = GetWorld().Service<engine::Platform>()) {
            const auto* resources = GetWorld().Service<engine::Resources>();
            const bool exists = resources != nullptr &&
                                resources->Exists(DataRoomIndex::kResourcePath, engine::ResourceKind::Record);
            const std::string file =
                resources != nullptr ? (resources->Root() / (std::string(DataRoomIndex::kResourcePath) + ".json")).string()
                                     : std::string();
            platform->FatalContentError(std::string(DataRoomIndex::kResourcePath) + " (" + file + ")",
                                        exists ? "the room index cannot be read (see the asset error above)"
                                               : "the room index file is missing");
        }
    }
    roomAlgo.allRooms = mIndex != nullptr ? &mIndex->index : nullptr;

    // Without a BuildingManager the defaults are world 1, nothing owned and part 1. That is a
    // tutorial case, so the tutorial rooms are then loaded without the common ones.
    const BuildingManager* buildings = BuildingManager::instance;
    const CityEngine* city = buildings != nullptr ? buildings->GetCurrentCity() : nullptr;
    const int selectedWorld = buildings != nullptr ? buildings->GetSelectedWorld() : 1;
    const int owned = city != nullptr ? city->GetObjectsOwned() : 0;
    const int part = buildings != nullptr ? buildings->GetLevelProgress() : 1;
    if (TutorialApplies(selectedWorld, owned, part)) {
        LoadTutorialRooms(owned >= 1);
    } else {
        LoadWorldRooms();
    }
    // Set before the first sequence is planned, since each draw measures its difficulty band in
    // these steps. Without a city the selector keeps its own value.
    roomAlgo.roomDifficultyIncreaseDistance =
        city != nullptr ? city->GetRoomDifficultyIncreaseDistance() : roomAlgo.roomDifficultyIncreaseDistance;
    engine::LogInfo(fmt::format("Room difficulty distance {}", roomAlgo.roomDifficultyIncreaseDistance));

    GenerateNextRoomSequence(isChallenge() ? kRoomsChallenge : kRoomsNormal, true);
    engine::LogInfo(fmt::format("Room pool load time (ms) {}", watch.ElapsedMilliseconds()));

    if (GameEngine* game = GameEngine::instance) {
        // Kept so that OnDestroy unsubscribes from this same engine, if it still exists, and not
        // from whichever instance is current by then.
        mGameEngine.Reset(game);
        game->OnGameStateUpdated.Add(this, &RoomGenerator::HandleGameStateUpdated);
    }
    PlayerPowerupController::OnPowerupActivate.Add(this, &RoomGenerator::HandlePowerupActivate);
    mPowerupSubscribed = true;
    if (IStreetStretches::current != nullptr) {
        IStreetStretches::current->CreateBonusCoins(*this);
    }
}

void RoomGenerator::OnDestroy() {
    if (instance == this) {
        ResetSeeds();
        if (mPowerupSubscribed) {
            PlayerPowerupController::OnPowerupActivate.Remove(this, &RoomGenerator::HandlePowerupActivate);
            mPowerupSubscribed = false;
        }
        if (GameEngine* game = mGameEngine.Get()) {
            game->OnGameStateUpdated.Remove(this, &RoomGenerator::HandleGameStateUpdated);
        }
        // Each slot is cleared only while it still points here, so an object that has taken it
        // over since stays registered.
        if (IRoomCulling::current == this) IRoomCulling::current = nullptr;
        if (IStreetSpeed::current == this) IStreetSpeed::current = nullptr;
        if (ICurrentRoom::current == this) ICurrentRoom::current = nullptr;
        if (KickableParent::find == &RoomGenerator::kickableParent) KickableParent::find = nullptr;
    }
    Singleton<RoomGenerator>::OnDestroy();
}

// Old seeds are removed first in every case, so a normal run does not go on with the seed of an
// earlier challenge. A challenge run then gives the same seed to each key in the range. Without a
// challenge object the streams stay unseeded and only a warning is logged.
void RoomGenerator::SeedStreams() {
    for (int key = kFirstSeededKey; key <= kLastSeededKey; ++key) {
        MyRandom::RemoveSeed(key);
    }
    if (!isChallenge()) {
        return;
    }
    IDailyChallengeSeed* challenge = IDailyChallengeSeed::current;
    if (challenge == nullptr) {
        engine::LogWarning("RoomGenerator: no daily challenge to take the seed from");
        return;
    }
    challenge->SetActive(true);
    const int32_t seed = challenge->GetSeed();
    for (int key = kFirstSeededKey; key <= kLastSeededKey; ++key) {
        MyRandom::SetSeed(key, seed);
    }
}

// Undoes SeedStreams: the challenge is switched off and the whole key range loses its seed, so
// draws after this run do not repeat the day's street.
void RoomGenerator::ResetSeeds() {
    if (IDailyChallengeSeed::current != nullptr) {
        IDailyChallengeSeed::current->SetActive(false);
    }
    for (int key = kFirstSeededKey; key <= kLastSeededKey; ++key) {
        MyRandom::RemoveSeed(key);
    }
}

// True for exactly three cases, all in world 1: nothing owned at part 1 or 2, and one object owned
// at part 1. One object at part 2 already gets the world rooms.
bool RoomGenerator::TutorialApplies(int selectedWorld, int objectsOwned, int part) {
    return selectedWorld == 1 && ((objectsOwned == 0 && (part == 1 || part == 2)) || (objectsOwned == 1 && part == 1));
}

// Appends copies of the group's entries to target without clearing it. Each copy starts with
// ignoreCount 0, so it can be drawn at once. A challenge run leaves out the entries marked
// excludeFromChallenge.
void RoomGenerator::LoadGroup(std::string_view group, std::vector<RoomConfig>& target) {
    if (mIndex != nullptr) {
        const bool challenge = isChallenge();
        for (const DataRoomIndex::Index& entry : mIndex->index) {
            if (entry.group != group) continue;
            if (challenge && entry.excludeFromChallenge) continue;
            target.emplace_back(entry);
        }
    }
    // The number is the size of the whole target, so after several groups go into one pool it
    // counts the earlier ones as well.
    engine::LogInfo(fmt::format("{}: {}", group, target.size()));
}

// Loads the rooms of the current tutorial part and queues them in index order, so they come before
// any random draw. What follows the queue depends on loadCommonRooms: easy common rooms when it is
// set, otherwise draws that find the common pool empty and fall back to the tutorial rooms.
void RoomGenerator::LoadTutorialRooms(bool loadCommonRooms) {
    roomAlgo.useEasyLevelPool = false;
    roomPoolCommon.clear();
    if (loadCommonRooms) {
        LoadGroup(kGroupCommon, roomPoolCommon);
        roomAlgo.useEasyLevelPool = true;
    }
    LoadGroup(kGroupTutorial, roomPoolLevel);
    const BuildingManager* buildings = BuildingManager::instance;
    const CityEngine* city = buildings != nullptr ? buildings->GetCurrentCity() : nullptr;
    const int worldLevel = city != nullptr ? city->GetWorldLevel() : 1;
    const int part = buildings != nullptr ? buildings->GetLevelProgress() : 1;
    // Keeps a room only when both its world and its level match the player's position; a match on
    // one of them is not enough.
    std::erase_if(roomPoolLevel, [&](const RoomConfig& candidate) {
        const Level level = Level::Parse(candidate.data.tutorialLevel);
        return !(level.world == worldLevel && level.level == part);
    });
    // Queued after the cut, so the queue points at the pool's final entries.
    for (const RoomConfig& candidate : roomPoolLevel) {
        // The queue stores the address of the entry inside roomPoolLevel, so that vector must not
        // grow, shrink or be reordered until the queue has been drawn empty.
        roomAlgo.AddToQueue(candidate.data);
    }
}

void RoomGenerator::LoadWorldRooms() {
    const BuildingManager* buildings = BuildingManager::instance;
    const CityEngine* city = buildings != nullptr ? buildings->GetCurrentCity() : nullptr;
    const int selectedWorld = buildings != nullptr ? buildings->GetSelectedWorld() : 1;
    const int worldLevel = city != nullptr ? city->GetWorldLevel() : 1;
    // In easy mode the level pool is still filled below, but the selector draws from the common
    // pool alone.
    roomAlgo.useEasyLevelPool = (worldLevel == 1 || worldLevel == 2) && selectedWorld == 1;
    roomPoolCommon.clear();
    LoadGroup(kGroupCommon, roomPoolCommon);
    if (isChallenge()) {
        // A challenge mixes the rooms of all three worlds, so its street does not depend on the
        // world the player has selected.
        for (const char* group : {"World1", "World2", "World3"}) {
            LoadGroup(group, roomPoolLevel);
        }
    } else {
        LoadGroup(std::string(kGroupWorld) + std::to_string(selectedWorld), roomPoolLevel);
    }
}

// Reads a template once and serves later calls from mTemplates. It returns a copy, so a caller may
// change the length without touching the cached one. A failed read is not cached: the path is
// tried again the next time it is drawn.
RoomTemplate RoomGenerator::TemplateFor(const std::string& path) {
    if (const auto found = mTemplates.find(path); found != mTemplates.end()) {
        return found->second;
    }
    std::optional<RoomTemplate> read;
    if (auto* resources = GetWorld().Service<engine::Resources>()) {
        std::string error;
        read = RoomTemplate::Read(*resources, path, &error);
        if (!read) {
            engine::LogError(fmt::format("RoomGenerator: room template {}: {}", path, error));
        }
    }
    if (!read) {
        // Keeps the street going with an empty stretch where the broken room would have been.
        read = EmptyRoom(kMissingRoomLength);
        return *read;
    }
    mTemplates.emplace(path, *read);
    return *read;
}

// Gives a copy of the empty room's template stretched to the given length. If the template cannot
// be read, the result still carries the path, name and length, so planning can go on with correct
// distances.
RoomTemplate RoomGenerator::EmptyRoom(float length) {
    RoomTemplate room;
    if (const auto found = mTemplates.find(roomEmptyPath); found != mTemplates.end()) {
        room = found->second;
    } else if (auto* resources = GetWorld().Service<engine::Resources>()) {
        if (auto read = RoomTemplate::Read(*resources, roomEmptyPath)) {
            room = *read;
            // Cached before the length is set below, so the cache keeps the template's own values
            // and each call stretches a fresh copy.
            mTemplates.emplace(roomEmptyPath, room);
        } else {
            engine::LogError("RoomGenerator: no empty room template at " + roomEmptyPath);
            room.path = roomEmptyPath;
            room.name = engine::Resources::AssetName(roomEmptyPath);
        }
    }
    if (Room* empty = roomEmpty.Get()) {
        empty->SetLength(length);
    }
    // Resizing keeps the start edge, so the offset stays the template's.
    room.length = length;
    room.lengthOverride = length;
    return room;
}

// Adds one copy of the planned room to the pool under the pool root, so that AddRoom can take it
// by path later on. A copy that cannot be made, or has no Room on it, is left as it is and the
// sequence keeps its entry.
void RoomGenerator::PreCreate(const RoomTemplate& room) {
    engine::GameObject* root = poolRoot.Get();
    engine::GameObject* copy = pool->AddObject(room.path, root != nullptr ? &root->GetTransform() : nullptr, true);
    if (copy == nullptr) {
        return;
    }
    Room* laid = copy->GetComponent<Room>();
    if (laid == nullptr) {
        engine::LogError("RoomGenerator: template without a Room: " + room.path);
        return;
    }
    // A negative override means the template's own length. The resize comes before the side
    // colliders because they take their length from the floor.
    if (room.lengthOverride >= 0.0f) {
        laid->SetLength(room.lengthOverride);
    }
    laid->distanceStart = room.distanceStart;
    if (!IsSkyWorld()) {
        laid->CreateSideColliders(physicsMaterialBorder, physicsMaterialSidewalk);
    }
}

// Plans count rooms and adds a filler wherever a distance gate would fall inside one, so the
// sequence can grow by more than count entries. Each entry is pre-created right after it is added.
void RoomGenerator::GenerateNextRoomSequence(int count, bool addEmptyRoomInStart) {
    if (addEmptyRoomInStart) {
        roomSequence.Add(EmptyRoom(firstRoomStartDistance));
        PreCreate(roomSequence.At(roomSequence.count() - 1));
    }
    const bool gates = hasDistanceLine();
    IDistanceLine* line = gates ? distanceLineImpl() : nullptr;
    const float interval = line != nullptr ? line->UpdateInterval() : 0.0f;
    for (int i = 0; i < count; ++i) {
        // The distance before this room is added; it sets the difficulty band and is the start
        // used for the gate test.
        const float planned = roomSequence.totalLength;
        std::string path;
        if (const DataRoomIndex::Index* entry = roomAlgo.GetRandomRoom(planned, roomPoolCommon, roomPoolLevel)) {
            path = entry->ResourcePath();
        }
        // Test rooms replace the drawn path in turn, starting over after the last. The draw above
        // has still been made, so the selector's counter and cooldown move on as usual.
        if (!testRooms.empty()) {
            path = testRooms[static_cast<std::size_t>(testRoomCounter % static_cast<int>(testRooms.size()))];
            ++testRoomCounter;
        }
        RoomTemplate room = path.empty() ? EmptyRoom(kMissingRoomLength) : TemplateFor(path);
        if (line != nullptr && interval > 0.0f) {
            // Gates at or behind the room's start are already covered; without this a room ending
            // exactly at a gate would hold the marker there and stop every later filler.
            while (marker <= planned) {
                marker += interval;
            }
            // The filler carries the street just past the gate, and the drawn room follows it.
            // With planned 480, marker 500 and a room of 40, the gate falls between 480 and 520,
            // so a filler of 20 plus kFillerPastGate goes in first and the room no longer
            // straddles the gate.
            if (planned < marker && marker < planned + room.length) {
                roomSequence.Add(EmptyRoom(marker - planned + kFillerPastGate));
                PreCreate(roomSequence.At(roomSequence.count() - 1));
                marker += interval;
            }
        }
        roomSequence.Add(std::move(room));
        PreCreate(roomSequence.At(roomSequence.count() - 1));
    }
    engine::LogInfo(fmt::format("Rooms generated => {}", roomSequence.totalLength));
}

void RoomGenerator::StartRoomGeneration() {
    // The laid street begins at the runner, so the empty room at the head of the sequence has its
    // start edge there.
    farhtestRoomEndZ = RunnerZ();
    isEnabled = true;
    if (hasDistanceLine()) {
        if (engine::GameObject* line = distanceLine.Get()) {
            line->SetActive(true);
        }
        if (IDistanceLine* line = distanceLineImpl()) {
            line->InitPosition();
        }
    }
}

void RoomGenerator::Stop() {
    isEnabled = false;
    GetGameObject().SetActive(false);
    if (engine::GameObject* runner = player()) {
        runner->SetActive(false);
    }
}

void RoomGenerator::RestoreGame() { StartRoutine(RestoreRoutine()); }

void RoomGenerator::Update() {
    if (isEnabled) {
        UpdateRooms();
    }
}

// Runs each frame in a fixed order: lay at most one room, drop the rooms left behind, then find
// the room the runner is in. Laying one room per frame spreads the cost when several are due.
void RoomGenerator::UpdateRooms() {
    const float p = RunnerZ();
    if (farhtestRoomEndZ < p + roomDrawDistance) {
        // Extends the plan while a few rooms are still unlaid, and does it before the index test
        // below, so the iterator does not run off the end of the sequence.
        if (roomSequenceIterator > roomSequence.count() - kRoomsLeftBeforeExtend) {
            engine::LogInfo("Generate next sequence");
            GenerateNextRoomSequence(kRoomsExtend, false);
        }
        if (roomSequenceIterator < roomSequence.count()) {
            const RoomTemplate& room = roomSequence.At(roomSequenceIterator);
            engine::LogInfoF("Add room {} {} {}", farhtestRoomEndZ, room.difficulty, room.name);
            StartRoutine(AddRoom(roomSequenceIterator));
            ++roomSequenceIterator;
        }
    }

    const float c = CameraRigZ();
    roomsToRemove.clear();
    for (const engine::Ref<Room>& ref : currentRooms) {
        Room* room = ref.Get();
        if (room == nullptr) {
            roomsToRemove.push_back(ref);
            continue;
        }
        // Measured from the camera, not the runner, so a room still in view behind the runner is
        // kept. With drawDistanceBack at 30 and the camera at 200, a room at 100 with length 60
        // goes, as 160 is less than 170.
        if (room->GetTransform().LocalPosition().z + room->roomLength() < c - drawDistanceBack) {
            roomsToRemove.push_back(ref);
        }
    }
    // Removal waits until the scan is over, because erasing from currentRooms during it would
    // invalidate the loop's iterators.
    for (const engine::Ref<Room>& ref : roomsToRemove) {
        std::erase(currentRooms, ref);
        if (Room* room = ref.Get()) {
            room->DoDestroy();
        }
    }

    Room* entered = nullptr;
    // Searched from the newest room back, so on a seam shared by two rooms the one ahead counts as
    // entered.
    for (auto it = currentRooms.rbegin(); it != currentRooms.rend(); ++it) {
        Room* room = it->Get();
        if (room != nullptr && IsInRoom(*room, p)) {
            entered = room;
            break;
        }
    }
    // Acts only on a change of room. When the runner is in no laid room the last one stays
    // current, and listeners are told after currentRoom already holds the new room.
    if (entered != nullptr && currentRoom.Get() != entered) {
        currentRoom.Reset(entered);
        ++roomSequence.current;
        OnRoomEntered.Raise(*entered);
    }
}

// Lays one room over several frames to spread its cost: position it, switch it on, update the nav
// mesh, then announce it. UpdateRooms or others may remove the room during a wait, so each step
// first checks that it still exists.
engine::Routine RoomGenerator::AddRoom(int sequenceIndex) {
    // Read before the first wait, while the sequence cannot change; no copy of the path.
    const std::string& path = roomSequence.At(sequenceIndex).path;
    engine::GameObject* copy = pool->InstantiateObject(path);
    Room* placed = copy != nullptr ? copy->GetComponent<Room>() : nullptr;
    // On failure farhtestRoomEndZ has not moved, so the next planned room is laid in this place
    // and the street gets no gap.
    if (placed == nullptr) {
        engine::LogError("RoomGenerator: cannot lay room " + path);
        co_return;
    }
    engine::GameObject* parent = roomParent.Get();
    copy->GetTransform().SetParent(parent != nullptr ? &parent->GetTransform() : nullptr, false);
    // Adding the offset puts the room's start edge, not its origin, at the end of the street. With
    // the end at 120, offset 10 and length 40, the room stands at 130, covers 120 to 160, and the
    // new end is 160.
    copy->GetTransform().SetLocalPosition({0.0f, 0.0f, farhtestRoomEndZ + placed->roomOffset()});
    farhtestRoomEndZ += placed->roomLength();
    engine::Ref<Room> room(placed);
    currentRooms.push_back(room);
    // Called with the new room already in currentRooms, so the stretches can take it into account.
    if (IStreetStretches::current != nullptr) {
        IStreetStretches::current->ClearRoomsAhead(*this);
    }
    co_await engine::NextFrame();

    if (!room.Exists()) co_return;
    IDeveloperOverlay* overlay = IDeveloperOverlay::current;
    const bool debug = overlay != nullptr && overlay->isDebug();
    engine::Stopwatch watch = engine::Stopwatch::StartNew();
    room->GetGameObject().SetActive(true);
    std::string timing;
    if (debug) {
        timing = fmt::format("{} (ms) {}", room->GetGameObject().Name(), watch.ElapsedMilliseconds());
        engine::LogInfo(timing);
    }
    co_await engine::NextFrame();

    if (!room.Exists()) co_return;
    watch.Restart();
    // Comes a frame after the room was switched on, so the update runs with the room's objects
    // active.
    if (INavMeshUpdater::current != nullptr) {
        INavMeshUpdater::current->UpdateMesh();
    }
    if (debug) {
        const std::string nav = fmt::format(" NM (ms) {}", watch.ElapsedMilliseconds());
        engine::LogInfo(nav);
        if (IDeveloperOverlay::current != nullptr) {
            IDeveloperOverlay::current->SetDebugText(timing + nav);
        }
    }
    co_await engine::NextFrame();

    if (!room.Exists()) co_return;
    OnRoomCreated.Raise(*room);
}

// Lets a run go on after a stop: the current room and the one after it are emptied, rivals there
// are released, and then the nav mesh, the runner and the camera are restored in that order.
engine::Routine RoomGenerator::RestoreRoutine() {
    const bool keepSides = !IsSkyWorld();
    Room* current = currentRoom.Get();
    Room* next = nullptr;
    if (current != nullptr) {
        // Rooms are appended as they are laid, so the next element is the next stretch of street.
        // If the current room is missing from the list or is its last, next stays nullptr and the
        // loops below skip it.
        const auto at = std::find(currentRooms.begin(), currentRooms.end(), engine::Ref<Room>(current));
        if (at != currentRooms.end() && std::next(at) != currentRooms.end()) {
            next = std::next(at)->Get();
        }
    }
    for (Room* room : {current, next}) {
        if (room == nullptr) continue;
        room->DisableFatals(keepSides);
        OnRoomUpdated.Raise(*room);
    }
    if (next == nullptr) {
        engine::LogWarning("RoomGenerator: restore without a room after the current one");
    }
    if (IRivalRestore* rivals = IRivalRestore::current) {
        for (Room* room : {current, next}) {
            if (room != nullptr) rivals->ReleaseMonstersInside(*room);
        }
        rivals->DeactivateRunningRivals();
    }
    // The two rooms are held as raw pointers, so they must not be used after this wait, during
    // which they may be destroyed.
    co_await engine::NextFrame();

    if (INavMeshUpdater::current != nullptr) {
        INavMeshUpdater::current->UpdateMesh();
    }
    if (RocketController::instance != nullptr) {
        RocketController::instance->Restore();
    }
    if (ICameraRig::current != nullptr) {
        ICameraRig::current->SetPlayCam();
    } else if (CameraFollow::instance != nullptr) {
        CameraFollow::instance->SetPlayCam();
    }
}

// Searches in laying order with both edges included, so a z on a seam gives the earlier room,
// whereas UpdateRooms picks the later one. Returns nullptr where no room is laid.
Room* RoomGenerator::FindRoom(float z) const {
    for (const engine::Ref<Room>& ref : currentRooms) {
        Room* room = ref.Get();
        if (room != nullptr && room->roomStartZ() <= z && z <= room->roomEndZ()) {
            return room;
        }
    }
    return nullptr;
}

bool RoomGenerator::IsInRoom(const Room& room, float z) {
    const float start = room.roomStartZ();
    return start <= z && z <= start + room.roomLength();
}

// Takes the first source present: the registered camera rig, then the follow camera, then the
// runner's own position, so culling still works without a camera.
float RoomGenerator::CameraRigZ() const {
    if (ICameraRig::current != nullptr) {
        return ICameraRig::current->CameraRigZ();
    }
    if (CameraFollow::instance != nullptr) {
        return CameraFollow::instance->GetTransform().Position().z;
    }
    return RunnerZ();
}

// The window is uneven, with separate limits behind and ahead of the camera. An object exactly on
// either limit is still kept.
bool RoomGenerator::IsObjectCulled(const engine::Transform& transform) const {
    const float z = transform.Position().z;
    const float c = CameraRigZ();
    return z < c - kCulledBehind || z > c + kCulledAhead;
}

// Without a generator nothing counts as culled.
bool RoomGenerator::IsObjectCulledStatic(const engine::Transform& transform) {
    return instance != nullptr && instance->IsObjectCulled(transform);
}

float RoomGenerator::speedLevelFactor() {
    const GameEngine* game = GameEngine::instance;
    const bool challenge = game != nullptr && game->gameType == GameEngine::GameType::Infinite;
    const BuildingManager* buildings = BuildingManager::instance;
    const int world = buildings != nullptr ? buildings->GetSelectedWorld() : 1;
    const CityEngine* city = buildings != nullptr ? buildings->GetCurrentCity() : nullptr;
    const int owned = city != nullptr ? city->GetObjectsOwned() : 0;
    return SpeedLevelFactorFor(challenge, world, owned);
}

// Multiplies a step per world by a step per three owned objects, up to kMaxSpeedLevel; a challenge
// skips all of this and uses one fixed level.
float RoomGenerator::SpeedLevelFactorFor(bool challenge, int world, int objectsOwned) {
    if (challenge) {
        return kChallengeSpeedLevel;
    }
    // Division is in floats, so the factor rises with each object beyond the third. With 0 to 3
    // owned the exponent is 1, with 4 it is about 1.33 and with 6 it is 2. World 1 adds no world
    // step, since its exponent is 0.
    const float exponent = std::clamp(static_cast<float>(objectsOwned) / 3.0f, 1.0f, 100.0f);
    const float factor = std::pow(kWorldSpeedStep, static_cast<float>(world - 1)) * std::pow(kObjectSpeedStep, exponent);
    return std::min(factor, kMaxSpeedLevel);
}

engine::Transform* RoomGenerator::kickableParent() {
    if (instance == nullptr) return nullptr;
    engine::GameObject* parent = instance->roomParent.Get();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

// Prefers the RocketController and otherwise looks the runner up by tag, remembering the result. A
// remembered runner that is gone reads as nullptr, so the search is made again, as it is when
// nothing was found.
engine::GameObject* RoomGenerator::player() const {
    if (RocketController::instance != nullptr) {
        return &RocketController::instance->GetGameObject();
    }
    if (engine::GameObject* cached = mPlayerFallback.Get()) {
        return cached;
    }
    engine::GameObject* tagged = GetWorld().FindWithTag(kPlayerTag);
    mPlayerFallback.Reset(tagged);
    return tagged;
}

// Follows the same order as player() when there is no generator, but without remembering the
// tagged object.
engine::GameObject* RoomGenerator::FindRunner(const engine::World& world) {
    if (instance != nullptr) {
        return instance->player();
    }
    if (RocketController::instance != nullptr) {
        return &RocketController::instance->GetGameObject();
    }
    return world.FindWithTag(kPlayerTag);
}

float RoomGenerator::RunnerZ() const {
    const engine::GameObject* runner = player();
    return runner != nullptr ? runner->GetTransform().Position().z : 0.0f;
}

// Without a GameEngine this is false while hasDistanceLine is true, so a scene run on its own
// behaves like a normal run with gates.
bool RoomGenerator::isChallenge() const {
    const GameEngine* game = GameEngine::instance;
    return game != nullptr && game->gameType == GameEngine::GameType::Infinite;
}

bool RoomGenerator::hasDistanceLine() const {
    const GameEngine* game = GameEngine::instance;
    return game == nullptr || game->gameType == GameEngine::GameType::Normal;
}

IDistanceLine* RoomGenerator::distanceLineImpl() const {
    engine::GameObject* line = distanceLine.Get();
    return line != nullptr ? line->GetComponent<IDistanceLine>() : nullptr;
}

// With no environment registered the world counts as an ordinary one, so rooms get their side
// colliders.
bool RoomGenerator::IsSkyWorld() const {
    return IStreetEnvironment::current != nullptr && IStreetEnvironment::current->IsSkyWorld();
}

std::string RoomGenerator::GetCurrentRoomName() const {
    const Room* room = currentRoom.Get();
    return room != nullptr ? room->GetGameObject().Name() : std::string();
}

// Only the change to the bonus state matters here; other states pass without effect.
void RoomGenerator::HandleGameStateUpdated(GameEngine::GameState state) {
    if (state == GameEngine::GameState::Bonus && IStreetStretches::current != nullptr) {
        IStreetStretches::current->StartBonusStretch(*this);
    }
}

void RoomGenerator::HandlePowerupActivate(bool active) {
    if (IStreetStretches::current != nullptr) {
        IStreetStretches::current->HandlePowerupActivate(*this, active);
    }
}
