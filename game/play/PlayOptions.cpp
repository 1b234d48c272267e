#include "game/play/PlayOptions.h"

#include "engine/app/Engine.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace PlayOptions {

std::vector<std::string> GameFlags() { return {std::string(kRun), std::string(kBot), std::string(kChallenge)}; }

bool Has(engine::World& world, std::string_view flag) {
    const engine::Engine* engine = world.Service<engine::Engine>();
    if (engine == nullptr) return false;
    const std::vector<std::string>& flags = engine->Options().GameFlags;
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

} // namespace PlayOptions
