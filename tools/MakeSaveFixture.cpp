// Writes a save folder (prefs.db) from a JSON description, through the game's own PlayerData, so
// the keys and the data version are the game's:
//
//   make_save_fixture <description.json> <output folder>
//
//   { "selectedWorld": 2, "coins": 500, "tickets": 10,
//     "worlds": [ { "world": 1, "locked": false, "objectsOwned": 12, "part": 1 } ],
//     "tutorials": [ "SHIELD1" ],
//     "hero": { "torso": "08-body_pirate", "head": "04-HeadBear", "hat": "08-Viking" },
//     "unlockedItems": [ "08-body_pirate" ] }
//
// The agreement and the advertising consent are marked given, so the start-up goes straight on.
#include "core/CoreComponents.h"
#include "core/PlayerData.h"
#include "engine/app/Engine.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The consent key belongs to the advertising service, not to PlayerData.
constexpr const char* kConsentKey = "gdpr";

bool Apply(const nlohmann::json& d, PlayerData& data, engine::PrefsStore& store) {
    if (!d.is_object()) return false;
    PlayerData::SetEula(store, PlayerData::EULA_ACCEPT);
    store.SetInt(kConsentKey, 1);
    if (auto it = d.find("coins"); it != d.end() && it->is_number_integer()) data.SetCoins(it->get<int>());
    if (auto it = d.find("tickets"); it != d.end() && it->is_number_integer()) data.SetTickets(it->get<int>());
    if (auto it = d.find("worlds"); it != d.end() && it->is_array()) {
        for (const nlohmann::json& w : *it) {
            if (!w.is_object() || !w.contains("world") || !w["world"].is_number_integer()) return false;
            const int world = w["world"].get<int>();
            if (w.contains("locked") && w["locked"].is_boolean()) data.SetWorldLocked(world, w["locked"].get<bool>());
            if (w.contains("objectsOwned") && w["objectsOwned"].is_number_integer()) {
                data.SetWorldObjectsOwned(world, w["objectsOwned"].get<int>());
            }
            if (w.contains("part") && w["part"].is_number_integer()) data.SetWorldObjectProgress(world, w["part"].get<int>());
        }
    }
    if (auto it = d.find("tutorials"); it != d.end() && it->is_array()) {
        for (const nlohmann::json& t : *it) {
            if (t.is_string()) data.SetTutorial(t.get<std::string>(), true);
        }
    }
    if (auto it = d.find("hero"); it != d.end() && it->is_object()) {
        if (it->contains("torso") && (*it)["torso"].is_string()) data.SetHeroTorso((*it)["torso"].get<std::string>());
        if (it->contains("head") && (*it)["head"].is_string()) data.SetHeroHead((*it)["head"].get<std::string>());
        if (it->contains("hat") && (*it)["hat"].is_string()) data.SetHeroHat((*it)["hat"].get<std::string>());
    }
    if (auto it = d.find("unlockedItems"); it != d.end() && it->is_array()) {
        for (const nlohmann::json& id : *it) {
            if (id.is_string()) data.SetHeroItemLocked(id.get<std::string>(), false);
        }
    }
    // Last, so nothing above moves the selection.
    if (auto it = d.find("selectedWorld"); it != d.end() && it->is_number_integer()) data.SetWorldSelection(it->get<int>());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_save_fixture <description.json> <output folder>\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    const nlohmann::json description = nlohmann::json::parse(in, nullptr, false);
    if (!in || description.is_discarded()) {
        std::fprintf(stderr, "make_save_fixture: cannot read %s\n", argv[1]);
        return 1;
    }
    const fs::path out = argv[2];
    std::error_code ec;
    fs::create_directories(out, ec);
    fs::remove(out / engine::PrefsStore::kDefaultFileName, ec);

    engine::CommandLine options;
    options.Headless = true;
    options.DataDir = out;
    engine::Engine engine(options);
    if (!engine.Init()) return 1;
    RegisterCoreComponents(engine.Types());
    // PlayerData's version check runs when it wakes and stamps the current data version.
    PlayerData* data = engine.GetWorld().CreateObject("PlayerData").AddComponent<PlayerData>();
    if (data == nullptr || !Apply(description, *data, engine.Prefs())) {
        std::fprintf(stderr, "make_save_fixture: bad description %s\n", argv[1]);
        return 1;
    }
    if (!engine.Prefs().Flush()) return 1;
    std::printf("make_save_fixture: wrote %s\n", (out / engine::PrefsStore::kDefaultFileName).c_str());
    return 0;
}
