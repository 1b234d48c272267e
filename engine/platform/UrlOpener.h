#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace engine {

// Opens web addresses (the store page, the privacy page) in the desktop's browser. The address
// goes to "xdg-open" as one argument of a spawned process, never through a shell, and only
// http, https and file addresses are accepted. Owned by the app's engine context.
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

    // False (and an error logged) when the address is refused or the opener cannot start.
    [[nodiscard]] bool OpenUrl(std::string_view url);

    // http://, https:// or file:// (scheme in any case) followed by at least one character, with
    // no control characters and no more than 8 KiB.
    static bool IsAllowedUrl(std::string_view url);

private:
    bool Spawn(const std::vector<std::string>& argv);
    void ReapFinished();

    Launcher mLauncher;
    // Openers started by the default launcher that have not been waited for yet; collected
    // without blocking so they never linger as zombies.
    std::vector<pid_t> mChildren;
};

}  // namespace engine
