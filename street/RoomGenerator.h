#pragma once

#include "core/GameEngine.h"
#include "core/ICurrentRoom.h"
#include "core/ObjectPool.h"
#include "core/Singleton.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/PhysicMaterial.h"
#include "engine/events/Event.h"
#include "engine/scene/Ref.h"
#include "run/IRoomCulling.h"
#include "run/IStreetSpeed.h"
#include "street/DataRoomIndex.h"
#include "street/RoomAlgo.h"
#include "street/RoomConfig.h"
#include "street/RoomSeqeuence.h"
#include "street/RoomTemplate.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Transform;
class World;
}
class IDistanceLine;
class Room;

// The run's street: a chain of rooms laid end to end along +z from the runner. Before the run it
// plans the order of rooms for the whole run and makes one inactive copy of each; while the run
// goes on it lays the copies ahead of the runner, at most one started per frame and each spread
// over four frames, and releases them once they are behind the camera rig. It tells the rest of the
// street about each room through the class-wide events, owns the speed level of the runner and the
// rivals, restores the street after a continue and stops at a won run. The single manager of the
// run scene.
class RoomGenerator : public Singleton<RoomGenerator>, public IRoomCulling, public IStreetSpeed, public ICurrentRoom {
public:
    using RoomCreated = engine::Event<Room&>;
    using RoomEntered = engine::Event<Room&>;

    static constexpr int kRoomsNormal = 50;
    static constexpr int kRoomsChallenge = 95;
    // Fewer unlaid rooms than this and the sequence grows by kRoomsExtend.
    static constexpr int kRoomsLeftBeforeExtend = 10;
    static constexpr int kRoomsExtend = 2;
    // A filler room ends this far past the gate it covers.
    static constexpr float kFillerPastGate = 30.0f;
    static constexpr float kCulledBehind = 3.0f;
    static constexpr float kCulledAhead = 80.0f;
    static constexpr float kChallengeSpeedLevel = 1.4f;
    static constexpr float kWorldSpeedStep = 1.1f;
    static constexpr float kObjectSpeedStep = 1.02f;
    static constexpr float kMaxSpeedLevel = 1.75f;
    static constexpr float kSpeedFactorScale = 2.9f;
    static constexpr int kFirstSeededKey = 1;
    static constexpr int kLastSeededKey = 5;
    // Length of the empty room laid in place of a room whose template cannot be read.
    static constexpr float kMissingRoomLength = 30.0f;
    static constexpr const char* kGroupCommon = "Common";
    static constexpr const char* kGroupTutorial = "Tutorial";
    static constexpr const char* kGroupWorld = "World";
    static constexpr const char* kPoolRootName = "RoomPool";
    static constexpr const char* kPlayerTag = "Player";

    // A room has been laid, activated and the navigation surface rebuilt.
    static inline RoomCreated OnRoomCreated;
    // A laid room was rewritten (cleared for the power-up or the bonus stretch, or emptied by a
    // restore).
    static inline RoomCreated OnRoomUpdated;
    // The runner entered another room. No subscriber.
    static inline RoomEntered OnRoomEntered;

    // Candidate rooms.
    std::vector<RoomConfig> roomPoolCommon;
    std::vector<RoomConfig> roomPoolLevel;
    // Parent of the pre-created copies, "RoomPool" under the generator.
    engine::Ref<engine::GameObject> poolRoot;
    // The scene's room with no content: the first room and every filler room. Kept inactive.
    engine::Ref<Room> roomEmpty;
    // The template the scene's empty room is an instance of; its copies are made from it.
    std::string roomEmptyPath = "Rooms/RoomEmpty";
    // Development aid: when not empty, these templates replace every chosen room in turn.
    std::vector<std::string> testRooms;
    // How far ahead of the runner rooms are laid.
    float roomDrawDistance = 150.0f;
    // How far behind the camera rig a room (and any room object) may lie before it is released.
    float drawDistanceBack = 30.0f;
    // Length of the empty first room.
    float firstRoomStartDistance = 60.0f;
    // The multiplier gate of normal runs (an object carrying an IDistanceLine).
    engine::Ref<engine::GameObject> distanceLine;
    // The finish line of the bonus stretch.
    engine::Ref<engine::GameObject> goalLine;
    // Parent of the laid rooms.
    engine::Ref<engine::GameObject> roomParent;
    engine::PhysicMaterial physicsMaterialBorder;
    engine::PhysicMaterial physicsMaterialSidewalk;

    RoomAlgo roomAlgo;
    RoomSeqeuence roomSequence;
    int roomSequenceIterator = 0;
    // Not used.
    int roomStartIterator = 0;
    std::vector<engine::Ref<Room>> currentRooms;
    // z where the next room begins (end of the last laid room).
    float farhtestRoomEndZ = 0.0f;
    engine::Ref<Room> currentRoom;
    // Pre-created copies; not recycling, so a released room is destroyed.
    std::optional<ObjectPool> pool;
    bool isEnabled = false;
    // End of the stretch cleared for the power-up; -1 when none.
    float powerupEndsZ = -1.0f;
    // Sequence distance of the next multiplier gate.
    float marker = 0.0f;
    int testRoomCounter = 0;
    std::vector<engine::Ref<Room>> roomsToRemove;
    // Pre-created coin groups of the bonus stretch.
    std::vector<engine::Ref<engine::GameObject>> bonusCoins;

    static void DeclareFields(engine::FieldSet<RoomGenerator>& fields);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The start of a run: laying begins at the runner's z.
    void StartRoomGeneration();
    // A won run has ended: no more laying; the generator and the runner go inactive.
    void Stop();
    // The player continues: the street around the runner is emptied and the runner put back.
    void RestoreGame();

    // First laid room containing z, or nullptr.
    [[nodiscard]] Room* FindRoom(float z) const;
    [[nodiscard]] static bool IsInRoom(const Room& room, float z);
    // True when the transform's z is more than 3 behind or 80 ahead of the camera rig.
    [[nodiscard]] static bool IsObjectCulledStatic(const engine::Transform& transform);

    [[nodiscard]] static float speedLevelFactor();
    // The speed level of a run: the challenge's fixed level, else one that grows with the world and
    // the objects owned in its city, capped.
    [[nodiscard]] static float SpeedLevelFactorFor(bool challenge, int world, int objectsOwned);
    [[nodiscard]] static float speedFactor() { return speedLevelFactor() * kSpeedFactorScale; }
    // Kickable objects move themselves under the laid rooms' parent.
    [[nodiscard]] static engine::Transform* kickableParent();
    // The runner's object: the runner of the run, or in scenes without one the object tagged
    // "Player".
    [[nodiscard]] engine::GameObject* player() const;
    // The runner for the street's other objects: the generator's player, or without a generator the
    // runner of the run or the object tagged "Player".
    [[nodiscard]] static engine::GameObject* FindRunner(const engine::World& world);
    [[nodiscard]] bool isChallenge() const;
    [[nodiscard]] bool hasDistanceLine() const;
    [[nodiscard]] int roomCounter() const { return roomSequence.count(); }
    [[nodiscard]] float generatedLevelLength() const { return farhtestRoomEndZ; }

    // Plans count more rooms (with the empty first room when asked) and pre-creates their copies.
    void GenerateNextRoomSequence(int count, bool addEmptyRoomInStart);
    // The tutorial rooms of the current object and part lead the run in world 1's first objects.
    [[nodiscard]] static bool TutorialApplies(int selectedWorld, int objectsOwned, int part);

    // IRoomCulling
    [[nodiscard]] float CameraRigZ() const override;
    [[nodiscard]] float DrawDistanceBack() const override { return drawDistanceBack; }
    [[nodiscard]] bool IsObjectCulled(const engine::Transform& transform) const override;
    // IStreetSpeed
    [[nodiscard]] float GetSpeedLevelFactor() const override { return speedLevelFactor(); }
    // ICurrentRoom
    [[nodiscard]] std::string GetCurrentRoomName() const override;

private:
    void SeedStreams();
    void ResetSeeds();
    void LoadGroup(std::string_view group, std::vector<RoomConfig>& target);
    void LoadTutorialRooms(bool loadCommonRooms);
    void LoadWorldRooms();
    void UpdateRooms();
    [[nodiscard]] RoomTemplate EmptyRoom(float length);
    [[nodiscard]] RoomTemplate TemplateFor(const std::string& path);
    void PreCreate(const RoomTemplate& room);
    [[nodiscard]] float RunnerZ() const;
    [[nodiscard]] IDistanceLine* distanceLineImpl() const;
    [[nodiscard]] bool IsSkyWorld() const;
    void HandleGameStateUpdated(GameEngine::GameState state);
    void HandlePowerupActivate(bool active);
    engine::Routine AddRoom(int sequenceIndex);
    engine::Routine RestoreRoutine();

    const DataRoomIndex* mIndex = nullptr;
    std::map<std::string, RoomTemplate, std::less<>> mTemplates;
    mutable engine::Ref<engine::GameObject> mPlayerFallback;
    engine::Ref<GameEngine> mGameEngine;
    bool mPowerupSubscribed = false;
};
