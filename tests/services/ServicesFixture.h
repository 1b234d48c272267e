/*
 * Runs each services test on an engine without a display, over a new temporary folder, and removes
 * both afterwards. SetUp clears the process-wide settings records, initialises the engine,
 * registers the component types and turns on recording in both sinks; the Make helpers rely on all
 * of that. A test then builds the services it needs, moves frames on with Step or StepUntil, and
 * compares what the sinks recorded, which EventNames shortens to plain strings in recorded order.
 * TearDown empties the world while the engine still exists, then clears the records again.
 */
#pragma once

// Shared by the services tests: a headless engine on a fresh data folder with the game's real
// assets, the services built as objects of their own, and the sinks' recorded events.

#include "core/AudioManager.h"
#include "core/CoreComponents.h"
#include "core/PlayerData.h"
#include "core/RemoteConfig.h"
#include "data/DataGameConfig.h"
#include "engine/app/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/VirtualClock.h"
#include "services/AdTransitionStandIn.h"
#include "services/AdsMediation.h"
#include "services/Analytics.h"
#include "services/AttributionService.h"
#include "services/ServicesComponents.h"
#include "services/ServicesSettings.h"
#include "services/VideoAds.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace servicestest {

namespace fs = std::filesystem;

// The tag, process id and current suite and test name go into the folder name, so tests running
// side by side in separate processes do not share one. Outside a running test there is no test
// info, and "x" takes its place.
inline fs::path MakeTempDir(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "splotchly_services_" + tag + "_" + std::to_string(::getpid()) + "_" +
                       (info ? std::string(info->test_suite_name()) + "_" + info->name() : "x");
    // Names of parameterised tests contain slashes, which would turn the single folder name into a
    // nested path.
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    const fs::path dir = fs::temp_directory_path() / name;
    // The same name comes up again when a test calls SetUp a second time, so whatever the earlier
    // round left is removed first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The "event" of each recorded JSON line, with its "collected" mark for attribution ("name" or
// "name (not collected)").
inline std::vector<std::string> EventNames(const std::vector<std::string>& lines, bool markCollected = false) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        // With exceptions off, a malformed line gives a discarded value here, and value() below
        // then throws because it is not an object. Each recorded line must therefore be a JSON
        // object.
        const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
        std::string name = json.value("event", std::string());
        // Extra fields are joined with colons: an event "e" with name "n" and level "3" becomes
        // "e:n:3". Both fields must be JSON strings when present, as get<std::string> throws on a
        // number.
        if (json.contains("name")) name += ":" + json["name"].get<std::string>();
        if (json.contains("level")) name += ":" + json["level"].get<std::string>();
        if (markCollected && json.contains("collected") && !json["collected"].get<bool>()) name += " (not collected)";
        names.push_back(name);
    }
    return names;
}

// The process-wide records a start loads, forgotten so each test loads its own.
inline void ResetStatics() {
    RemoteConfig::Reset();
    DataGameConfig::ResetInstance();
    ServicesSettings::ResetInstance();
}

class ServicesWorld : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        mDir = MakeTempDir("world");
        engine::CommandLine options;
        options.Headless = true;
        options.DataDir = mDir;
        // A fixed start time gives the same dates on each run.
        options.ClockStart = "2026-03-01T12:00:00Z";
        mEngine = std::make_unique<engine::Engine>(options);
        ASSERT_TRUE(mEngine->Init());
        RegisterCoreComponents(mEngine->Types());
        RegisterServicesComponents(mEngine->Types());
        mEngine->GetAnalyticsSink().SetRecording(true);
        mEngine->GetAttribution().SetRecording(true);
    }
    void TearDown() override {
        // With no engine, as after an earlier TearDown, only the records and the folder are left
        // to clear.
        if (mEngine) {
            engine::World& world = mEngine->GetWorld();
            // The list is copied, so destroying objects cannot disturb the loop that walks it.
            const std::vector<engine::GameObject*> roots = world.RootObjects();
            for (engine::GameObject* root : roots) world.Destroy(*root);
            // The end-of-frame pass comes before the engine is released, so any destruction work
            // left to it still finds a live engine.
            world.RunEndOfFrame();
            mEngine.reset();
        }
        ResetStatics();
        std::error_code ec;
        // The error_code form keeps a folder that cannot be removed from throwing out of TearDown.
        fs::remove_all(mDir, ec);
    }

    engine::World& World() { return mEngine->GetWorld(); }
    engine::PrefsStore& Store() { return mEngine->Prefs(); }
    // This downcast is unchecked: it holds only while the options in SetUp make the engine use a
    // VirtualClock.
    engine::VirtualClock& Clock() { return static_cast<engine::VirtualClock&>(mEngine->GetClock()); }

    // Analytics and attribution on objects of their own, as in "Start".
    Analytics& MakeAnalytics() {
        World().CreateObject("AttributionService").AddComponent<AttributionService>();
        return *World().CreateObject("Analytics").AddComponent<Analytics>();
    }
    // Analytics started and initialised (the agreement accepted).
    Analytics& MakeInitialisedAnalytics() {
        Analytics& analytics = MakeAnalytics();
        analytics.isEulaAccepted = true;
        // A failed wait is recorded by EXPECT but does not stop the helper, so the caller still
        // gets its reference.
        EXPECT_TRUE(StepUntil([] { return Analytics::isInitialized(); }, 60));
        return analytics;
    }
    // The facade with (or without) its adapter and the cover stand-in, and a sound manager.
    VideoAds& MakeVideoAds(bool withAdapter = true) {
        World().CreateObject("Audio").AddComponent<AudioManager>();
        engine::GameObject& object = World().CreateObject("VideoAds");
        VideoAds* ads = object.AddComponent<VideoAds>();
        if (withAdapter) object.AddComponent<AdsMediation>();
        object.AddComponent<AdTransitionStandIn>();
        return *ads;
    }
    void MakePlayerData() { World().CreateObject("PlayerData").AddComponent<PlayerData>(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) mEngine->Step();
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        // The condition is tested after each frame and not before the first, so at least one frame
        // runs even if it already holds. Running out of frames returns false.
        for (int i = 0; i < maxFrames; ++i) {
            mEngine->Step();
            if (done()) return true;
        }
        return false;
    }
    double RealTime() { return mEngine->GetTime().realtimeSinceStartup(); }

    std::vector<std::string> AttributionEvents(bool markCollected = false) {
        return EventNames(mEngine->GetAttribution().Recorded(), markCollected);
    }
    std::vector<std::string> AnalyticsEvents() { return EventNames(mEngine->GetAnalyticsSink().Recorded()); }
    void ClearSinks() {
        mEngine->GetAttribution().ClearRecorded();
        mEngine->GetAnalyticsSink().ClearRecorded();
    }

    fs::path mDir;
    std::unique_ptr<engine::Engine> mEngine;
};

} // namespace servicestest
