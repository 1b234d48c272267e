#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace engine {

// Opens web addresses (the store page, the privacy page) in the desktop's browser. The address
// goes to "xdg-open" as one argument of a spawned process, never through a shell. http and https
// addresses are accepted; a file address only when it names a file inside the local folder (the
// data folder), never elsewhere on the disk. Owned by the app's engine context.
class UrlOpener {
public:
    // Starts a program from an argument vector (argv[0] is looked up on PATH); true when it
    // started. Tests put a recorder here.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    UrlOpener();
    explicit UrlOpener(Launcher launcher);
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // The one folder file addresses may point into; without it every file address is refused.
    void SetLocalFolder(std::filesystem::path folder) { mLocalFolder = std::move(folder); }

    // False (and an error logged) when the address is refused or the opener cannot start.
    [[nodiscard]] bool OpenUrl(std::string_view url);
    // For addresses that come from settings or remote values: http and https only.
    [[nodiscard]] bool OpenWebUrl(std::string_view url);

    // http:// or https:// (scheme in any case) followed by at least one character, with no control
    // characters and no more than 8 KiB.
    static bool IsWebUrl(std::string_view url);
    // IsWebUrl, or a file:// address of an absolute path inside the local folder (after
    // percent-decoding, "..", and links are resolved).
    bool IsAllowedUrl(std::string_view url) const;

private:
    bool Spawn(const std::vector<std::string>& argv);
    void ReapFinished();

    bool Launch(std::string_view url);

    Launcher mLauncher;
    std::filesystem::path mLocalFolder;
    // Openers started by the default launcher that have not been waited for yet; collected
    // without blocking so they never linger as zombies.
    std::vector<pid_t> mChildren;
};

}  // namespace engine
