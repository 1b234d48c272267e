/*
 * Checks the step from a JSON document to a MixerConfig, before any mixer is involved. A good
 * document must keep its groups, parents, snapshot volumes and start snapshot, and an unusable one
 * must give no config and a filled error text.
 */
#include "engine/audio/MixerConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using engine::MixerConfig;

TEST(MixerConfigTests, ReadsGroupsSnapshotsAndTheStart) {
    std::string error;
    const auto config = MixerConfig::FromJson(nlohmann::json::parse(R"({
      "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}],
      "snapshots": [{"name": "Calm", "volumes": {"Music": 0.25}}],
      "startSnapshot": "Calm"})"), error);
    ASSERT_TRUE(config) << error;
    ASSERT_EQ(config->Groups.size(), 2u);
    EXPECT_EQ(config->Groups[1].Parent, "Master");
    ASSERT_EQ(config->Snapshots.size(), 1u);
    ASSERT_EQ(config->Snapshots[0].Volumes.size(), 1u);
    EXPECT_EQ(config->Snapshots[0].Volumes[0].first, "Music");
    EXPECT_FLOAT_EQ(config->Snapshots[0].Volumes[0].second, 0.25f);
    EXPECT_EQ(config->StartSnapshot, "Calm");
}

TEST(MixerConfigTests, BadDocumentsAreRefused) {
    // In turn: not an object, no groups key, an empty list, and a list in which no entry is a
    // group with a name. A single bad entry is not enough for refusal; here nothing usable is
    // left.
    const char* cases[] = {R"([1, 2])", R"({})", R"({"groups": []})", R"({"groups": [{"parent": "Master"}, 3]})"};
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(MixerConfig::FromJson(nlohmann::json::parse(text), error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace
