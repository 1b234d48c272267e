/*
 * Help() is the one list of game flags, and GameFlags() derives the accepted flags from it, so an
 * entry added there is both parsed and shown in the usage text. Has() searches the flags the
 * running engine was given.
 */
#include "game/play/PlayOptions.h"

#include "engine/app/Engine.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace PlayOptions {

std::vector<std::string> GameFlags() {
    std::vector<std::string> flags;
    for (const engine::CommandLine::GameOption& option : Help()) flags.push_back(option.Flag);
    return flags;
}

std::vector<engine::CommandLine::GameOption> Help() {
    return {{std::string(kRun), "start every run by itself and restart it after a lost run"},
            {std::string(kBot), "let the bot play through the player's input"},
            {std::string(kChallenge), "with --run: every run is a daily-challenge run"}};
}

bool Has(engine::World& world, std::string_view flag) {
    const engine::Engine* engine = world.Service<engine::Engine>();
    // A world with no Engine service reports every flag as absent.
    if (engine == nullptr) return false;
    const std::vector<std::string>& flags = engine->Options().GameFlags;
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

} // namespace PlayOptions
