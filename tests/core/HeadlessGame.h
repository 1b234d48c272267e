#pragma once

// Shared by the core tests: a headless engine running the game's real scenes on a temporary data
// folder, store fixtures written from JSON, and a dump of the store file as it is on disk.

#include "core/CoreComponents.h"
#include "services/ServicesComponents.h"
#include "engine/app/Engine.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "core/MySceneManager.h"

namespace coretest {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
inline fs::path MakeTempDir(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("splotchly_core_") + tag + "_" + std::to_string(::getpid()) + "_" +
                       (info ? std::string(info->test_suite_name()) + "_" + info->name() : "x");
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

inline fs::path FixturePath(const std::string& relative) {
    return fs::path(SPLOTCHLY_SOURCE_DIR) / "tests/fixtures" / relative;
}

// Writes a store fixture ({"ints": {...}, "floats": {...}, "strings": {...}}) into dataDir/prefs.db.
inline void WriteStoreFixture(const fs::path& fixtureJson, const fs::path& dataDir) {
    std::ifstream in(fixtureJson);
    ASSERT_TRUE(in) << fixtureJson;
    const nlohmann::json fixture = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(fixture.is_discarded()) << fixtureJson;
    engine::PrefsStore store;
    ASSERT_TRUE(store.Open(dataDir / engine::PrefsStore::kDefaultFileName));
    if (fixture.contains("ints")) {
        for (const auto& [key, value] : fixture["ints"].items()) store.SetInt(key, value.get<int32_t>());
    }
    if (fixture.contains("floats")) {
        for (const auto& [key, value] : fixture["floats"].items()) store.SetFloat(key, value.get<float>());
    }
    if (fixture.contains("strings")) {
        for (const auto& [key, value] : fixture["strings"].items()) store.SetString(key, value.get<std::string>());
    }
    ASSERT_TRUE(store.Flush());
}

// Every committed row of the store file, as "column=value|..." texts by the row's first column. Read
// straight from SQLite so only what was flushed to disk shows.
inline std::map<std::string, std::string> DumpStoreFile(const fs::path& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    std::vector<std::string> tables;
    sqlite3_stmt* list = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &list, nullptr);
    while (list && sqlite3_step(list) == SQLITE_ROW) tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
    sqlite3_finalize(list);
    for (const std::string& table : tables) {
        sqlite3_stmt* select = nullptr;
        const std::string sql = "SELECT * FROM \"" + table + "\"";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr);
        while (select && sqlite3_step(select) == SQLITE_ROW) {
            std::ostringstream row;
            const int columns = sqlite3_column_count(select);
            for (int c = 1; c < columns; ++c) {
                const unsigned char* text = sqlite3_column_text(select, c);
                row << (c > 1 ? "|" : "") << sqlite3_column_type(select, c) << ":" << (text ? reinterpret_cast<const char*>(text) : "");
            }
            const unsigned char* key = sqlite3_column_text(select, 0);
            rows[table + "/" + (key ? reinterpret_cast<const char*>(key) : "")] = row.str();
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return rows;
}

// The real assets as the core and the services can run them: everything linked to the real folder,
// but the first scene's interface cover (the interface layer builds on the core) replaced by the
// core's own stand-in. Made once per test process.
inline const fs::path& CoreAssetsRoot() {
    struct Root {
        fs::path Path = fs::temp_directory_path() / ("splotchly_core_assets_" + std::to_string(::getpid()));
        Root() {
            const fs::path real = fs::path(SPLOTCHLY_SOURCE_DIR) / "assets";
            fs::remove_all(Path);
            fs::create_directories(Path / "Scenes");
            for (const fs::directory_entry& entry : fs::directory_iterator(real)) {
                if (entry.path().filename() != "Scenes") fs::create_directory_symlink(entry.path(), Path / entry.path().filename());
            }
            for (const fs::directory_entry& entry : fs::directory_iterator(real / "Scenes")) {
                if (entry.path().filename() != "Start.json") fs::create_symlink(entry.path(), Path / "Scenes" / entry.path().filename());
            }
            // The real first scene with its interface canvas swapped for the core's cover stand-in.
            std::ifstream realStart(real / "Scenes/Start.json");
            nlohmann::json start = nlohmann::json::parse(realStart, nullptr, false);
            nlohmann::json objects = nlohmann::json::array();
            if (start.is_object() && start["objects"].is_array()) {
                for (const nlohmann::json& object : start["objects"]) {
                    if (object.value("name", "") == "PersistentCanvas") {
                        objects.push_back(nlohmann::json::parse(
                            R"({"name": "SceneTransition", "components": [{"type": "SceneTransitionStandIn", "fields": {"isPersistant": true}}]})"));
                    } else {
                        objects.push_back(object);
                    }
                }
            }
            std::ofstream(Path / "Scenes/Start.json") << nlohmann::json{{"objects", objects}}.dump(2);
        }
        ~Root() {
            std::error_code error;
            fs::remove_all(Path, error);
        }
    };
    static const Root root;
    return root.Path;
}

// The game as main() builds it, headless, on the given data folder.
class HeadlessGame {
public:
    explicit HeadlessGame(const fs::path& dataDir, std::optional<fs::path> assetsRoot = CoreAssetsRoot()) {
        engine::CommandLine options;
        options.Headless = true;
        options.DataDir = dataDir;
        options.ClockStart = "2026-03-01T12:00:00Z";
        mEngine = std::make_unique<engine::Engine>(options);
        mInitialised = mEngine->Init(assetsRoot);
        if (mInitialised) {
            RegisterCoreComponents(mEngine->Types());
            RegisterServicesComponents(mEngine->Types());
        }
    }

    // Quits the way the app does: every object is destroyed through its life cycle first, so
    // managers drop their class-wide subscriptions before the engine frees them.
    ~HeadlessGame() {
        MySceneManager::OnSceneLoaded.Remove(mLoadToken);
        if (!mInitialised) return;
        engine::World& world = mEngine->GetWorld();
        const std::vector<engine::GameObject*> roots = world.RootObjects();
        for (engine::GameObject* root : roots) world.Destroy(*root);
        world.RunEndOfFrame();
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    bool Initialised() const { return mInitialised; }
    engine::Engine& Engine() { return *mEngine; }

    void Start(const std::string& firstScene = "Start") { mEngine->OpenFirstScene(firstScene); }

    // Steps until done() holds after a frame; false when maxFrames ran out first.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            mEngine->Step();
            if (done()) return true;
        }
        return false;
    }
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) mEngine->Step();
    }
    // Gameplay scene loads (OnSceneLoaded) since the game was made.
    int Loads() const { return mLoads; }
    // Steps until the gameplay scene has loaded count times in all, then one frame more, so its
    // managers have started; false when maxFrames ran out first.
    bool StepUntilLoaded(int count, int maxFrames = 1200) {
        if (!StepUntil([&] { return mLoads >= count; }, maxFrames)) return false;
        mEngine->Step();
        return true;
    }

private:
    std::unique_ptr<engine::Engine> mEngine;
    bool mInitialised = false;
    int mLoads = 0;
    engine::EventToken mLoadToken = MySceneManager::OnSceneLoaded.Add([this] { ++mLoads; });
};

} // namespace coretest
