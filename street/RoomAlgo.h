#pragma once

#include "street/DataRoomIndex.h"
#include "street/RoomConfig.h"

#include <vector>

// Decides which room comes next in a run. Draws alternate between the common pool and the level
// pool in a fixed rhythm, each draw limited to a difficulty band that widens and hardens with the
// distance planned so far; a drawn room sits out the next three draws of its pool, and after a
// hardest room the street breathes for three rooms. Draws use random stream 1, which the daily
// challenge seeds, so every challenge run of one day plans the same street.
class RoomAlgo {
public:
    static constexpr int COOLDOWN_ROOMS = 4;
    static constexpr int IGNORE_SAMEROOM_FOR = 4;
    // Every third draw uses the level pool first.
    static constexpr int USE_LEVEL_POOL_DENSITY = 3;
    static constexpr int kRandomKey = 1;
    static constexpr int kHardestDifficulty = 10;
    // While cooling down no band goes above this.
    static constexpr int kCooldownCap = 9;

    struct Band {
        int min = 0;
        int max = 0;
    };

    // Rooms left in the cooldown after a hardest room; lowered on every draw, so it goes below 0.
    int cooldown = 0;
    // Draws made from the pools (queued rooms not counted).
    int counter = 0;
    // Rooms that must come next, in order (the tutorial rooms).
    std::vector<const DataRoomIndex::Index*> roomQueue;
    // Planned distance per difficulty step.
    int roomDifficultyIncreaseDistance = 300;
    // Easy mode: only difficulty-1 common rooms.
    bool useEasyLevelPool = false;
    // Every room of the index: the last resort when both pools are empty.
    const std::vector<DataRoomIndex::Index>* allRooms = nullptr;

    // The entry must outlive the draw that returns it (it lives in the loaded index).
    void AddToQueue(const DataRoomIndex::Index& candidate) { roomQueue.push_back(&candidate); }
    // The next room's index entry; nullptr only when the pools and the whole index are empty.
    [[nodiscard]] const DataRoomIndex::Index* GetRandomRoom(float totalLength, std::vector<RoomConfig>& poolCommon,
                                                            std::vector<RoomConfig>& poolLevel);
    [[nodiscard]] bool IsEasyLevels() const { return useEasyLevelPool; }

    // The band a draw at this planned distance uses, with the cooldown cap applied.
    [[nodiscard]] Band GetDifficultyBand(float totalLength) const;

private:
    const DataRoomIndex::Index* GetNextRandomRoom(float totalLength, std::vector<RoomConfig>& primary,
                                                  std::vector<RoomConfig>& fallback);
    void GetRoomList(std::vector<RoomConfig>& pool, const Band& band);

    std::vector<RoomConfig*> mCandidates;
    std::size_t mQueueHead = 0;
};
