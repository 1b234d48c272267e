/*
 * Works out where the game keeps its data and records errors that must end the run. At start-up
 * the value found by DataDirFromArguments can be passed to SetUpPersistentDataPath, which falls
 * back to the environment and then the user database, stores the path and creates the folder.
 * Quitting is a flag, so code after FatalContentError still runs.
 */
#include "engine/platform/Platform.h"

#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include <fmt/format.h>

#include "engine/log/Log.h"

#ifndef SPLOTCHLY_APP_VERSION
#define SPLOTCHLY_APP_VERSION "1.0.0"
#endif
#ifndef SPLOTCHLY_DEVELOPMENT_BUILD
#define SPLOTCHLY_DEVELOPMENT_BUILD 0
#endif

namespace engine {
namespace {

// Tries HOME, then the user database, then the working folder. An empty HOME counts as unset.
std::filesystem::path HomeFolder(const Environment& environment) {
    if (const std::optional<std::string> home = environment("HOME"); home && !home->empty()) {
        return *home;
    }
    // The strings in entry point into this buffer, so it must live until pw_dir has been copied
    // into the returned path.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    // getpwuid_r returns 0 with a null result when the user has no entry, so both are checked.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr) {
        return result->pw_dir;
    }
    // No home at all (a bare container): keep the data beside the working folder.
    std::error_code error;
    // The error_code overload does not throw; on failure the path is empty.
    return std::filesystem::current_path(error);
}

}  // namespace

std::string Platform::CompiledVersion() { return SPLOTCHLY_APP_VERSION; }

void Platform::FatalContentError(std::string_view path, std::string_view reason) {
    const std::string text = fmt::format("Fatal content error: {}: {}", path, reason);
    LogError(text);
    // Later errors are logged too, but often follow from the first, so the first text is kept.
    if (FatalContentMessage.empty()) FatalContentMessage = text;
    Quit();
}

bool Platform::CompiledAsDevelopmentBuild() { return SPLOTCHLY_DEVELOPMENT_BUILD != 0; }

std::filesystem::path Platform::DefaultPersistentDataPath(const Environment& environment) {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const std::optional<std::string> dataHome = environment("XDG_DATA_HOME");
        dataHome && !dataHome->empty() && std::filesystem::path(*dataHome).is_absolute()) {
        return std::filesystem::path(*dataHome) / kAppFolderName;
    }
    return HomeFolder(environment) / ".local" / "share" / kAppFolderName;
}

std::optional<std::filesystem::path> Platform::DataDirFromArguments(std::span<const char* const> arguments) {
    std::optional<std::filesystem::path> found;
    for (size_t i = 0; i < arguments.size(); ++i) {
        // A null entry, such as the one that ends argv, is skipped because a string_view cannot be
        // made from it.
        if (arguments[i] == nullptr) {
            continue;
        }
        const std::string_view argument = arguments[i];
        // Takes the next argument whatever it looks like, and ++i keeps it from being read as an
        // option. As the last argument, "--data-dir" has no value and is ignored.
        if (argument == kDataDirOption && i + 1 < arguments.size() && arguments[i + 1] != nullptr) {
            // The option is 10 characters long, so at least 12 are needed for "=" and a value:
            // "--data-dir=" changes nothing, and "--data-directory" fails the test for "=" at
            // index 10.
            found = arguments[++i];
        } else if (argument.size() > kDataDirOption.size() + 1 && argument.starts_with(kDataDirOption) &&
                   argument[kDataDirOption.size()] == '=') {
            found = std::string(argument.substr(kDataDirOption.size() + 1));
        }
    }
    return found;
}

bool Platform::SetUpPersistentDataPath(const std::optional<std::filesystem::path>& dataDirOverride,
                                       const Environment& environment) {
    // An empty override counts as not given.
    PersistentDataPath = dataDirOverride && !dataDirOverride->empty() ? *dataDirOverride
                                                                      : DefaultPersistentDataPath(environment);
    std::error_code error;
    std::filesystem::create_directories(PersistentDataPath, error);
    // The return value of create_directories is not used, because it is false for a folder that
    // already exists; the error code and is_directory decide instead.
    if (error || !std::filesystem::is_directory(PersistentDataPath, error)) {
        LogError(fmt::format("Platform: cannot create the data folder {}: {}", PersistentDataPath.string(),
                             error ? error.message() : "not a folder"));
        return false;
    }
    return true;
}

}  // namespace engine
