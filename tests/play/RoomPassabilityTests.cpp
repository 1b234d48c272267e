// Every room of the index can be passed: the bot runs each room alone, on a short street of its
// own (the empty first room, then that room over and over), at the speed the runner has when the
// room's difficulty band is first reached, and must reach the room's far end alive. A room it
// cannot pass is named in the failure.
#include "PlayGame.h"

#include "core/GameEngine.h"
#include "engine/log/Log.h"
#include "game/play/PlayOptions.h"
#include "run/RocketController.h"
#include "street/DataRoomIndex.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using playtest::PlayGame;

constexpr float kFirstRoomLength = 60.0f;
// Past the room's end by this much counts as passed.
constexpr float kPastEnd = 3.0f;
constexpr int kMaxFrames = 1500;

struct GroupSetup {
    const char* group;
    const char* fixture;
    float difficultyDistance; // the world's roomDifficultyIncreaseDistance
};

// Common rooms are run in world 2, a world's own rooms in that world, the tutorial in world 1.
constexpr GroupSetup kGroups[] = {
    {"Common", "world2", 280.0f}, {"World1", "world1", 300.0f}, {"World2", "world2", 280.0f},
    {"World3", "world3", 260.0f}, {"Tutorial", "world1", 300.0f},
};

// Where a room of this difficulty can first be drawn: the bands widen to 6 after one step of the
// world's distance and to 10 after two.
float BandStart(int difficulty, float step) {
    if (difficulty <= 3) return 0.0f;
    if (difficulty <= 6) return step;
    return 2.0f * step;
}

// The runner's speed steps up to that distance, as the run would have made them.
void ApplySpeedSteps(RocketController& runner, float distance) {
    while (static_cast<float>(runner.nextSpeedIncrement) <= distance) {
        runner.nextSpeedIncrement += runner.speedIncrementDistance;
        runner.speedIncrementDistance += 50;
        runner.maxSteeringClamp += 0.7f;
        runner.totalSpeedIncrease += runner.speedIncrement;
        runner.maxSpeedNormal += runner.speedIncrement;
    }
    // No further steps on the short street.
    runner.nextSpeedIncrement = 1 << 30;
}

// The game's assets with the gameplay scene's street generator told to lay only `room`.
class SingleRoomAssets {
public:
    SingleRoomAssets() {
        mRoot = fs::temp_directory_path() / ("splotchly_rooms_" + std::to_string(::getpid()));
        fs::remove_all(mRoot);
        fs::create_directories(mRoot / "Scenes");
        const fs::path real = fs::path(SPLOTCHLY_SOURCE_DIR) / "assets";
        for (const fs::directory_entry& entry : fs::directory_iterator(real)) {
            if (entry.path().filename() == "Scenes") continue;
            fs::create_directory_symlink(entry.path(), mRoot / entry.path().filename());
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(real / "Scenes")) {
            if (entry.path().filename() == "GameplayMaster.json") continue;
            fs::create_symlink(entry.path(), mRoot / "Scenes" / entry.path().filename());
        }
        std::ifstream in(real / "Scenes/GameplayMaster.json");
        mScene = nlohmann::json::parse(in, nullptr, false);
    }
    ~SingleRoomAssets() {
        std::error_code ec;
        fs::remove_all(mRoot, ec);
    }

    [[nodiscard]] bool Write(const std::string& room) {
        if (mScene.is_discarded()) return false;
        nlohmann::json scene = mScene;
        bool found = false;
        for (nlohmann::json& object : scene["objects"]) {
            if (!object.contains("components")) continue;
            for (nlohmann::json& component : object["components"]) {
                if (component.value("type", "") == "RoomGenerator") {
                    component["fields"]["testRooms"] = nlohmann::json::array({room});
                    found = true;
                }
            }
        }
        std::ofstream(mRoot / "Scenes/GameplayMaster.json") << scene.dump();
        return found;
    }
    const fs::path& root() const { return mRoot; }

private:
    fs::path mRoot;
    nlohmann::json mScene;
};

// Empty when the bot passed the room, else what happened.
std::string RunRoom(SingleRoomAssets& assets, const GroupSetup& setup, const DataRoomIndex::Index& entry, uint32_t seed) {
    if (!assets.Write(entry.ResourcePath())) return "no street generator in the gameplay scene";
    PlayGame game(setup.fixture, {std::string(PlayOptions::kRun), std::string(PlayOptions::kBot)}, seed, assets.root());
    if (!game.ready()) return "the game did not start";
    const float end = kFirstRoomLength + entry.length + kPastEnd;
    bool stepped = false;
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        game.Engine().Step();
        RocketController* runner = RocketController::instance;
        if (runner == nullptr) continue;
        if (!stepped && runner->isIdle) {
            ApplySpeedSteps(*runner, BandStart(entry.difficulty, setup.difficultyDistance));
            stepped = true;
        }
        if (runner->isDead()) {
            return "died at " + std::to_string(runner->distance()) + " m (" +
                   (runner->state == RocketController::State::Dropped ? "hole" : "obstacle") + ")";
        }
        if (runner->distance() >= end) return "";
    }
    return "did not reach the end in time";
}

// Over several seeds: the rooms' randomizers and the bot's pickups vary with the seed.
class RoomPassability : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RoomPassability, TheBotPassesEveryRoomAlone) {
    engine::Log::SetConsoleEnabled(false);
    SingleRoomAssets assets;
    std::ifstream in(fs::path(SPLOTCHLY_SOURCE_DIR) / "assets/RoomIndex.json");
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    ASSERT_TRUE(json.contains("index"));
    int rooms = 0;
    std::vector<std::string> failed;
    for (const nlohmann::json& item : json["index"]) {
        DataRoomIndex::Index entry;
        entry.asset = item.value("asset", "");
        entry.path = item.value("path", "");
        entry.group = item.value("group", "");
        entry.difficulty = item.value("difficulty", 1);
        entry.length = item.value("length", 40.0f);
        const GroupSetup* setup = nullptr;
        for (const GroupSetup& g : kGroups) {
            if (entry.group == g.group) setup = &g;
        }
        if (setup == nullptr) continue;
        ++rooms;
        const std::string outcome = RunRoom(assets, *setup, entry, GetParam());
        if (!outcome.empty()) failed.push_back(entry.asset + " (difficulty " + std::to_string(entry.difficulty) + "): " + outcome);
    }
    engine::Log::SetConsoleEnabled(true);
    EXPECT_GT(rooms, 0);
    std::string report;
    for (const std::string& line : failed) report += "\n  " + line;
    EXPECT_TRUE(failed.empty()) << failed.size() << " of " << rooms << " rooms not passed:" << report;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoomPassability, ::testing::Values(1u, 2u, 3u));

} // namespace
