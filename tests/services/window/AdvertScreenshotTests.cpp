// A rewarded video during a run, in a real window on the fixed frame: the simulated advert covers
// the whole window (its colour, the emptying bar), then the road and the sky come back; the back
// key ends an advert early, unrewarded.
#include "engine/app/Engine.h"
#include "game/play/GameComponents.h"
#include "engine/platform/AdvertisingNetwork.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/components/RenderSystem.h"
#include "game/play/GameStartStandIn.h"
#include "game/play/PlayOptions.h"
#include "services/VideoAds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A copy of the window's pixels, four bytes each, row after row without padding. At and ShareNear
// count on rgba holding width * height * 4 bytes and check no bounds.
struct Shot {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;

    // Rows from the top.
    std::array<int, 3> At(int x, int y) const {
        // Widened to size_t before multiplying. In a shot 540 wide, pixel (4, 2) starts at byte (2
        // * 540 + 4) * 4 = 4336; the fourth byte, alpha, is left out.
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // The share of a grid of samples within tolerance of colour, over rows [top, bottom).
    double ShareNear(const std::array<int, 3>& colour, int top, int bottom) const {
        int near = 0;
        int samples = 0;
        // One sample every 16 pixels both ways is enough for a share: a row 540 wide gives 34 of
        // them, from x = 4 to x = 532.
        for (int y = top; y < bottom; y += 16) {
            for (int x = 4; x < width; x += 16) {
                ++samples;
                const auto c = At(x, y);
                // All three channels must be within 3 of 255, so small rounding differences still
                // count as the same colour.
                if (std::abs(c[0] - colour[0]) <= 3 && std::abs(c[1] - colour[1]) <= 3 && std::abs(c[2] - colour[2]) <= 3) ++near;
            }
        }
        // An empty range of rows has no samples and gives 0 rather than a division by zero.
        return samples == 0 ? 0.0 : static_cast<double>(near) / samples;
    }
};

// Reads three floats in 0 to 1 and rounds each to the nearest byte, so 0.5 becomes 128.
std::array<int, 3> Bytes(const float* colour) {
    return {static_cast<int>(std::lround(colour[0] * 255.0f)), static_cast<int>(std::lround(colour[1] * 255.0f)),
            static_cast<int>(std::lround(colour[2] * 255.0f))};
}

class AdvertScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from here, and TearDown still runs: it then finds a null engine and an
        // empty path, and both are harmless to it.
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
        // The process id keeps runs side by side apart; a leftover directory under the same id is
        // cleared first.
        mDir = fs::temp_directory_path() / ("splotchly_services_window_" + std::to_string(::getpid()));
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        // The engine gets a copy as its data directory, so what it saves there does not alter the
        // fixture.
        fs::copy(fs::path(SPLOTCHLY_SOURCE_DIR) / "tests/fixtures/saves/world2", mDir, fs::copy_options::recursive);
        engine::CommandLine options;
        options.FixedStep = true;
        options.HasSeed = true;
        options.Seed = 1;
        options.DataDir = mDir;
        options.GameFlags = {std::string(PlayOptions::kRun), std::string(PlayOptions::kBot)};
        mEngine = std::make_unique<engine::Engine>(options);
        ASSERT_TRUE(mEngine->Init());
        RegisterGameComponents(mEngine->Types());
        mEngine->OpenFirstScene("Start");
    }
    void TearDown() override {
        // The engine goes before its data directory does. The error_code form keeps a failed
        // removal from throwing out of TearDown.
        mEngine.reset();
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }

    // Steps before it asks, so at least one frame passes even when done already holds. It stops on
    // the first frame that satisfies done, and gives false after maxFrames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            mEngine->Step();
            if (done()) return true;
        }
        return false;
    }

    Shot Take(const char* name) {
        Shot shot;
        // EXPECT, because the ASSERT macros return void and cannot be used in a function that
        // returns a Shot. After a failure the test goes on with whatever was read.
        EXPECT_TRUE(mEngine->Renderer().Device().ReadPixels({}, shot.rgba, shot.width, shot.height));
        const fs::path file = fs::path(SPLOTCHLY_BINARY_DIR) / "screenshots" / name;
        fs::create_directories(file.parent_path());
        EXPECT_TRUE(engine::SavePng(file, shot.rgba, shot.width, shot.height));
        std::printf("screenshot: %s\n", file.c_str());
        return shot;
    }

    fs::path mDir;
    std::unique_ptr<engine::Engine> mEngine;
};

} // namespace

TEST_F(AdvertScreenshot, AVideoDuringARunCoversTheWindowThenTheStreetReturnsAndEscapeEndsOneEarly) {
    engine::AdvertisingNetwork& network = mEngine->GetAdvertising();
    ASSERT_TRUE(StepUntil([&] {
        const auto* start = mEngine->GetWorld().FindObjectOfType<GameStartStandIn>();
        return start != nullptr && start->hasStarted() && VideoAds::instance != nullptr && VideoAds::instance->isReady();
    }, 1200));
    // Gives the time scale a known value, so the check after the advert can tell whether it was
    // put back.
    mEngine->GetTime().SetTimeScale(1.0f);
    for (int i = 0; i < 60; ++i) mEngine->Step();

    std::optional<bool> result;
    // An empty result means no answer yet, which a plain bool could not tell from unrewarded. The
    // callback writes to this local by reference.
    VideoAds::instance->ShowRewarded(VideoAds::PLACEMENT_CONTINUE, [&](bool rewarded) { result = rewarded; });
    ASSERT_TRUE(StepUntil([&] { return network.IsShowing(); }, 60));
    // Lets part of the bar drain while the advert is still playing, so that both of its colours
    // can be sampled.
    for (int i = 0; i < 30; ++i) mEngine->Step();
    const Shot advert = Take("advert_playing.png");
    const auto colour = Bytes(network.ShowColour());
    ASSERT_EQ(advert.width, 540);
    ASSERT_EQ(advert.height, 960);
    // Rows 4 to 719 of 960; the lowest quarter is left out because the bar is there.
    EXPECT_GE(advert.ShareNear(colour, 4, advert.height * 3 / 4), 0.99) << "the advert's colour across the window";
    // The bar near the bottom: white for the part still to play, dark for the part played.
    const int barY = advert.height - 1 - (advert.height / 40) * 3 - advert.height / 80;
    // At 540 by 960, barY is 959 - 72 - 12 = 875 and the two samples lie at x = 49 and x = 491, so
    // the bar must empty from the right.
    EXPECT_EQ(advert.At(advert.width / 12 + 4, barY), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(advert.At(advert.width - advert.width / 12 - 4, barY), (std::array<int, 3>{38, 38, 38}));

    // The assertion also guards the dereference below, which needs a value.
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }, 60 * 6));
    EXPECT_TRUE(*result);
    for (int i = 0; i < 30; ++i) mEngine->Step();
    const Shot after = Take("advert_after.png");
    EXPECT_LT(after.ShareNear(colour, 4, after.height), 0.2) << "the street is back";
    EXPECT_EQ(mEngine->GetTime().timeScale(), 1.0f);

    // The next advert, ended at once with the back key: closed, unrewarded.
    ASSERT_TRUE(StepUntil([&] { return VideoAds::instance->isReady(); }, 120));
    // Without this the first video's answer would satisfy the wait below at once.
    result.reset();
    VideoAds::instance->ShowRewarded(VideoAds::PLACEMENT_FREE_COINS, [&](bool rewarded) { result = rewarded; });
    ASSERT_TRUE(StepUntil([&] { return network.IsShowing(); }, 60));
    mEngine->Step();
    mEngine->GetInput().InjectKeyPress("escape");
    mEngine->Step();
    mEngine->Step();
    EXPECT_FALSE(network.IsShowing());
    // The answer is waited for separately, since it may come some frames after the advert has left
    // the window.
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }, 60 * 3));
    EXPECT_FALSE(*result);
    for (int i = 0; i < 10; ++i) mEngine->Step();
    const Shot early = Take("advert_closed_early.png");
    EXPECT_LT(early.ShareNear(Bytes(network.ShowColour()), 4, early.height), 0.2);
}
