/*
 * Picks the next room by narrowing a pool to the candidates that fit a difficulty band and are not
 * sitting out, then drawing one at random. GetRandomRoom serves the queue first; otherwise it
 * chooses which pool leads, and GetNextRandomRoom relaxes step by step from that pool to the
 * other, then to a whole pool without limits, then to the full index. The state carried between
 * draws is the counter, the cooldown and each candidate's ignoreCount.
 */
#include "street/RoomAlgo.h"

#include "core/MyRandom.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kNoCandidates = "RoomGenerator: No room candidates, revert using all. Difficulty min{0} - max: {1}";

} // namespace

const DataRoomIndex::Index* RoomAlgo::GetRandomRoom(float totalLength, std::vector<RoomConfig>& poolCommon,
                                                    std::vector<RoomConfig>& poolLevel) {
    if (mQueueHead < roomQueue.size()) {
        // Queued rooms leave the rhythm, the bars and the cooldown as they are.
        const DataRoomIndex::Index* queued = roomQueue[mQueueHead++];
        if (mQueueHead == roomQueue.size()) {
            roomQueue.clear();
            mQueueHead = 0;
        }
        return queued;
    }
    ++counter;
    std::vector<RoomConfig>* primary = &poolCommon;
    std::vector<RoomConfig>* fallback = &poolCommon;
    if (!useEasyLevelPool) {
        // Draws 3, 6, 9 and so on try the level pool first. In easy mode both pointers stay on the
        // common pool.
        if (counter % USE_LEVEL_POOL_DENSITY == 0) {
            primary = &poolLevel;
            fallback = &poolCommon;
        } else {
            primary = &poolCommon;
            fallback = &poolLevel;
        }
    }
    const DataRoomIndex::Index* room = GetNextRandomRoom(totalLength, *primary, *fallback);
    // Only the pool tried first counts down, and it does so after the draw. A room just set to 4
    // drops to 3 here, is still above 0 for the next three draws led by its pool, and is free
    // again at 0.
    for (RoomConfig& candidate : *primary) {
        --candidate.ignoreCount;
    }
    return room;
}

RoomAlgo::Band RoomAlgo::GetDifficultyBand(float totalLength) const {
    if (useEasyLevelPool) {
        return {1, 1};
    }
    // Halves go to the even neighbour (the default rounding mode).
    const double a = std::nearbyint(static_cast<double>(totalLength));
    const double d = roomDifficultyIncreaseDistance;
    Band band;
    if (a <= d) {
        band = {2, 3};
    } else if (a <= 2 * d) {
        band = {2, 6};
    } else if (a <= 3 * d) {
        band = {2, 10};
    } else if (a <= 4 * d) {
        band = {4, 10};
    } else if (a <= 5 * d) {
        band = {7, 10};
    } else {
        band = {10, 10};
    }
    // Both ends are capped so that min cannot pass max: {10, 10} becomes {9, 9} and {7, 10}
    // becomes {7, 9}.
    if (cooldown > 0) {
        band.min = std::min(band.min, kCooldownCap);
        band.max = std::min(band.max, kCooldownCap);
    }
    return band;
}

void RoomAlgo::GetRoomList(std::vector<RoomConfig>& pool, const Band& band) {
    mCandidates.clear();
    for (RoomConfig& candidate : pool) {
        const int difficulty = candidate.data.difficulty;
        if (candidate.ignoreCount <= 0 && difficulty >= band.min && difficulty <= band.max) {
            mCandidates.push_back(&candidate);
        }
    }
}

const DataRoomIndex::Index* RoomAlgo::GetNextRandomRoom(float totalLength, std::vector<RoomConfig>& primary,
                                                        std::vector<RoomConfig>& fallback) {
    const Band band = GetDifficultyBand(totalLength);
    GetRoomList(primary, band);
    if (mCandidates.empty()) {
        GetRoomList(fallback, band);
    }
    if (mCandidates.empty()) {
        engine::LogWarningF(kNoCandidates, band.min, band.max);
        // This step ignores both the band and ignoreCount, so a room may repeat straight away
        // rather than leave the draw without a result.
        std::vector<RoomConfig>& whole = primary.empty() ? fallback : primary;
        for (RoomConfig& candidate : whole) {
            mCandidates.push_back(&candidate);
        }
    }
    if (mCandidates.empty()) {
        // Both pools are empty: any room of the index still keeps the street going.
        if (allRooms == nullptr || allRooms->empty()) {
            return nullptr;
        }
        const int pick = MyRandom::Range(0, static_cast<int>(allRooms->size()), kRandomKey);
        return &(*allRooms)[static_cast<std::size_t>(pick)];
    }
    const int pick = MyRandom::Range(0, static_cast<int>(mCandidates.size()), kRandomKey);
    RoomConfig& drawn = *mCandidates[static_cast<std::size_t>(std::clamp<int>(pick, 0, static_cast<int>(mCandidates.size()) - 1))];
    drawn.ignoreCount = IGNORE_SAMEROOM_FOR;
    if (drawn.data.difficulty == kHardestDifficulty) {
        engine::LogInfo("(Add cooldown) Hard level at " + fmt::format("{}", totalLength));
        cooldown = COOLDOWN_ROOMS;
    }
    // The 4 set above drops to 3 at once, so the cap holds for the next three pool draws.
    --cooldown;
    return &drawn.data;
}
