// The splotchly executable: parses the command line, builds the engine, opens the first scene and runs.
#include "engine/app/CommandLine.h"
#include "game/play/GameComponents.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "game/play/PlayOptions.h"

#include <cstdio>

namespace {

// Agreement, consent and sign-in come first; it then loads "Master" and "GameplayMaster".
constexpr const char* kFirstScene = "Start";

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::string usage = engine::CommandLine::Usage(PlayOptions::Help());
    auto options = engine::ParseCommandLine(argc, argv, error, PlayOptions::GameFlags());
    if (!options) {
        std::fprintf(stderr, "splotchly: %s\n%s", error.c_str(), usage.c_str());
        return 2;
    }
    if (options->Help) {
        std::fputs(usage.c_str(), stdout);
        return 0;
    }
    engine::Engine engine(*options);
    if (!engine.Init()) {
        if (engine.StartFailure() != engine::Engine::StartError::Usage) return engine.InitFailureExitCode();
        std::fprintf(stderr, "splotchly: %s\n%s", engine.StartFailureText().c_str(), usage.c_str());
        return engine::Engine::kExitUsage;
    }
    RegisterGameComponents(engine.Types());
    engine.OpenFirstScene(kFirstScene);
    return engine.Run();
}
