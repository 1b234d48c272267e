#pragma once

#include "engine/app/CommandLine.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

// The developer options of the run flow, as the command line hands them to the game.
namespace PlayOptions {

// Each run starts by itself and a lost run restarts, as if the player pressed play.
inline constexpr std::string_view kRun = "--run";
// The bot plays through the player's input.
inline constexpr std::string_view kBot = "--bot";
// With --run: every run is a daily-challenge run, as if the start screen's challenge button was
// pressed (the challenge world is never stored as the selection, so a save cannot hold it).
inline constexpr std::string_view kChallenge = "--challenge";

// Every game flag the executable accepts.
[[nodiscard]] std::vector<std::string> GameFlags();
// The same flags with their help lines, for the usage text.
[[nodiscard]] std::vector<engine::CommandLine::GameOption> Help();
// The flag was given to the engine this world runs in.
[[nodiscard]] bool Has(engine::World& world, std::string_view flag);

} // namespace PlayOptions
