#pragma once

// Shared by the tests of the wallet, the paint store, the coin multiplier and the world registry: a
// bare world with a preferences store, resources over the real or a temporary assets folder, the
// player data manager placed first, and a recorder of the telemetry reports.

#include "core/CoreComponents.h"
#include "core/IEconomyAnalytics.h"
#include "core/PlayerData.h"
#include "core/RemoteConfig.h"
#include "data/DataGameConfig.h"
#include "engine/assets/Resources.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace economytest {

namespace fs = std::filesystem;

inline constexpr double kFrameSeconds = 0.0166667;

inline fs::path RealAssets() { return fs::path(SPLOTCHLY_SOURCE_DIR) / "assets"; }

// Every report as one text: "earn coin 15 core", "spend ticket 3 continue", "unlock 2",
// "completed 1 4".
class RecordingAnalytics final : public IEconomyAnalytics {
public:
    std::vector<std::string> reports;

    void LogEarnVirtualCurrency(std::string_view currencyName, int value, std::string_view itemName) override {
        reports.push_back("earn " + std::string(currencyName) + " " + std::to_string(value) + " " + std::string(itemName));
    }
    void LogSpendVirtualCurrency(std::string_view currencyName, int value, std::string_view itemName) override {
        reports.push_back("spend " + std::string(currencyName) + " " + std::to_string(value) + " " + std::string(itemName));
    }
    void LogWorldUnlocked(int world) override { reports.push_back("unlock " + std::to_string(world)); }
    void LogObjectCompleted(int world, int level) override {
        reports.push_back("completed " + std::to_string(world) + " " + std::to_string(level));
    }
};

// A temporary assets folder, removed afterwards.
using TempAssets = testsupport::TempAssets;

class EconomyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        DataGameConfig::ResetInstance();
        RemoteConfig::Reset();
        RegisterCoreComponents(mTypes);
        mWorld.SetService<engine::PrefsStore>(&mStore);
        IEconomyAnalytics::current = &mAnalytics;
    }
    void TearDown() override {
        IEconomyAnalytics::current = nullptr;
        DataGameConfig::ResetInstance();
        RemoteConfig::Reset();
    }

    // Resources over root; the game configuration is loaded from it.
    void UseAssets(const fs::path& root) {
        mResources = std::make_unique<engine::Resources>(root);
        mWorld.SetService<engine::Resources>(mResources.get());
        DataGameConfig::Load(*mResources);
    }

    // The data manager with its version check done, as "Master" places it first. An empty store
    // is a fresh install and gets the reset; pass a version to keep the store as it is.
    PlayerData& AddPlayerData() {
        return *mWorld.CreateObject("PlayerData").AddComponent<PlayerData>();
    }
    void MarkStoreCurrent() { mStore.SetInt("v", PlayerData::version); }

    template <class T>
    T& AddManager(const std::string& name) {
        return *mWorld.CreateObject(name).AddComponent<T>();
    }
    void Frame() { mWorld.Frame(kFrameSeconds); }

    engine::PrefsStore mStore;
    engine::TypeRegistry mTypes;
    engine::Time mTime;
    std::unique_ptr<engine::Resources> mResources;
    engine::World mWorld{mTypes, mTime};
    RecordingAnalytics mAnalytics;
};

}  // namespace economytest
