#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/platform/Environment.h"

namespace engine {

// Application-wide settings and folders that the game reads and sets: frame rate, quit, the
// version line, the development flag and the two data folders. Plain data owned by the app's
// engine context; the app fills the paths at start-up.
struct Platform {
    static constexpr int kDefaultTargetFrameRate = 60;
    static constexpr std::string_view kAppFolderName = "splotchly";
    static constexpr std::string_view kDataDirOption = "--data-dir";
    static constexpr std::string_view kStreamingAssetsFolderName = "StreamingAssets";

    int TargetFrameRate = kDefaultTargetFrameRate;
    bool IsQuitRequested = false;
    // From the build ("1.0.0" unless the build says otherwise).
    std::string Version = CompiledVersion();
    // True in Debug builds.
    bool IsDevelopmentBuild = CompiledAsDevelopmentBuild();
    std::filesystem::path PersistentDataPath;
    // Read-only files shipped beside the game (assets/StreamingAssets); given by the app.
    std::filesystem::path StreamingAssetsPath;

    void Quit() { IsQuitRequested = true; }

    // Content the game cannot run without (a scene, a required template, the room index) is
    // missing or unreadable: logs "Fatal content error: <path>: <reason>" and quits after this
    // frame; the app then exits with code 3. The first error's text stays in FatalContentMessage.
    void FatalContentError(std::string_view path, std::string_view reason);
    std::string FatalContentMessage;

    // Sets PersistentDataPath to dataDirOverride when given, else to the default below, and
    // creates the folder. False (and an error logged) when it cannot be created; the path is
    // set either way.
    [[nodiscard]] bool SetUpPersistentDataPath(const std::optional<std::filesystem::path>& dataDirOverride,
                                               const Environment& environment = ProcessEnvironment());

    // $XDG_DATA_HOME/splotchly when XDG_DATA_HOME is an absolute path, else
    // $HOME/.local/share/splotchly (the home folder from the user database when HOME is unset).
    static std::filesystem::path DefaultPersistentDataPath(const Environment& environment = ProcessEnvironment());

    // The value of "--data-dir PATH" or "--data-dir=PATH" on the command line (the last one wins).
    static std::optional<std::filesystem::path> DataDirFromArguments(std::span<const char* const> arguments);

    // assetsRoot/StreamingAssets, for the app to put into StreamingAssetsPath.
    static std::filesystem::path StreamingAssetsPathFor(const std::filesystem::path& assetsRoot) {
        return assetsRoot / kStreamingAssetsFolderName;
    }

    static std::string CompiledVersion();
    static bool CompiledAsDevelopmentBuild();
};

}  // namespace engine
