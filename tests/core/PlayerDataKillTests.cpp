// The store's promise under crashes, met the way a player meets it: the headless game plays won
// runs through scripted GameEngine outcomes (coins to the wallet, challenge paint banked, the city
// object painted part by part) and is killed with SIGKILL at random moments, over and over, on one
// data folder. After every kill the store passes SQLite's integrity check, the next start is not
// refused, and no progress value is lower than before the kill or than what the game reported as
// saved.
#include "HeadlessGame.h"

#include "core/BuildingManager.h"
#include "core/CityEngine.h"
#include "core/GameEngine.h"
#include "core/MySceneManager.h"
#include "core/PaintEngine.h"
#include "core/PlayerData.h"
#include "data/DataCollectibleDef.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct Progress {
    int64_t Coins = 0;
    int64_t Paint = 0;
    int64_t Object = 0;  // objects owned * 1000 + part

    bool NotBelow(const Progress& other) const {
        return Coins >= other.Coins && Paint >= other.Paint && Object >= other.Object;
    }
};

std::string Describe(const Progress& p) {
    return "coins " + std::to_string(p.Coins) + ", paint " + std::to_string(p.Paint) + ", object " +
           std::to_string(p.Object);
}

// Reads the committed values straight from the file; false when it fails the integrity check.
bool ReadStore(const std::filesystem::path& db, Progress& out) {
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        return false;
    }
    bool ok = false;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
        ok = std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    }
    sqlite3_finalize(check);
    out = Progress{};
    int64_t owned = 0;
    int64_t part = 1;
    sqlite3_stmt* select = nullptr;
    if (ok && sqlite3_prepare_v2(handle, "SELECT key, value FROM prefs WHERE key IN ('coins', 'woco1', 'wop1') OR "
                                         "key GLOB 'p[0-9-]*'",
                                 -1, &select, nullptr) == SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            const int64_t value = sqlite3_column_int64(select, 1);
            if (key == "coins") out.Coins = value;
            else if (key == "woco1") owned = value;
            else if (key == "wop1") part = value;
            else out.Paint = value;
        }
    }
    sqlite3_finalize(select);
    sqlite3_close(handle);
    out.Object = owned * 1000 + part;
    return ok;
}

// The child: won runs in a loop, each reported on the pipe once its writes have returned.
[[noreturn]] void PlayWonRuns(const std::filesystem::path& data, int reportFd) {
    engine::Log::SetConsoleEnabled(false);
    coretest::HeadlessGame game(data);
    if (!game.Initialised()) _exit(2);
    game.Start();
    for (;;) {
        if (!game.StepUntilLoaded(game.Loads() + 1, 2400)) _exit(3);
        GameEngine* run = GameEngine::instance;
        CityEngine* city = BuildingManager::instance != nullptr ? BuildingManager::instance->GetCurrentCity() : nullptr;
        if (run == nullptr || city == nullptr || PaintEngine::instance == nullptr) _exit(4);
        run->StartGame();
        run->AddCoins(7);
        game.StepFrames(3);
        run->SetGameSuccess();
        run->SetBonusModeFinished();
        PaintEngine::instance->AddPaintMonument(5);
        const std::optional<DataCollectibleDef> object = city->GetCurrentObject();
        if (!object) _exit(6);
        if (city->GetProgress() >= object->levels) {
            city->IncreaseCityLevel();
        } else {
            city->SetObjectProgress(city->GetProgress() + 1);
        }
        const PlayerData& store = *PlayerData::instance;
        const Progress saved{store.GetCoins(), PaintEngine::instance->monumentPaintCount,
                             static_cast<int64_t>(store.GetWorldObjectsOwned(1)) * 1000 + store.GetWorldObjectProgress(1)};
        if (write(reportFd, &saved, sizeof(saved)) != static_cast<ssize_t>(sizeof(saved))) _exit(5);
        MySceneManager::instance->LoadLevel(false);
    }
}

TEST(PlayerDataKill, KillNineAtRandomMomentsNeverDamagesTheStoreOrTakesProgressBack) {
    constexpr int kKills = 30;
    const std::filesystem::path data = coretest::MakeTempDir("kill");
    std::filesystem::copy(coretest::FixturePath("saves/world1"), data, std::filesystem::copy_options::recursive);
    const std::filesystem::path db = data / "prefs.db";
    Progress before;
    ASSERT_TRUE(ReadStore(db, before));
    std::mt19937 random(20260101);
    int killedMidRun = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            PlayWonRuns(data, pipeFds[1]);
        }
        close(pipeFds[1]);
        // Every third kill lands anywhere, start-up included; the others once a run has been saved.
        Progress reported = before;
        if (kill % 3 != 0) {
            Progress first;
            if (read(pipeFds[0], &first, sizeof(first)) == static_cast<ssize_t>(sizeof(first))) reported = first;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(1, 60)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself with " << WEXITSTATUS(status);
        Progress value;
        while (read(pipeFds[0], &value, sizeof(value)) == static_cast<ssize_t>(sizeof(value))) reported = value;
        close(pipeFds[0]);

        Progress after;
        ASSERT_TRUE(ReadStore(db, after)) << "the store fails its integrity check";
        EXPECT_TRUE(after.NotBelow(before)) << Describe(after) << " after, " << Describe(before) << " before";
        EXPECT_TRUE(after.NotBelow(reported)) << Describe(after) << " after, " << Describe(reported) << " saved";
        killedMidRun += after.Coins > before.Coins ? 1 : 0;
        before = after;
    }
    // The loop did play: most rounds saved a run or more before their kill.
    EXPECT_GT(killedMidRun, kKills / 2) << Describe(before);
    std::filesystem::remove_all(data);
}

}  // namespace
