/*
 * Checks an address and hands it to a launcher, which by default spawns the desktop's opener.
 * OpenUrl and OpenWebUrl differ only in the check they apply; both then go through Launch. Spawn
 * records the process ids it starts, and ReapFinished collects the ended ones at the next open
 * call or at destruction, without waiting for those still running. A true result means the opener
 * started, not that a page appeared.
 */
#include "engine/platform/UrlOpener.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <system_error>
#include <spawn.h>
#include <sys/wait.h>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/log/PrintableForLog.h"

extern char** environ;

namespace engine {
namespace {

constexpr size_t kMaxUrlLength = 8192;
constexpr const char* kOpenerProgram = "xdg-open";

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // The unsigned byte keeps UTF-8 bytes of 0x80 and above from looking negative and being
        // taken for control characters.
        return byte < 0x20 || byte == 0x7f;
    });
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%20" and the like turned back into bytes; nothing for a broken escape.
std::optional<std::string> PercentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow the percent sign: "%4" at the end gives nothing.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        // For "%2F" this is 2 * 16 + 15 = 47, the character "/".
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

}  // namespace

// The lambda holds this, which stays valid because the class cannot be copied or moved.
UrlOpener::UrlOpener() : mLauncher([this](const std::vector<std::string>& argv) { return Spawn(argv); }) {}

UrlOpener::UrlOpener(Launcher launcher) : mLauncher(std::move(launcher)) {}

UrlOpener::~UrlOpener() { ReapFinished(); }

bool UrlOpener::IsWebUrl(std::string_view url) {
    if (url.size() > kMaxUrlLength) {
        return false;
    }
    const bool schemeOk = (StartsWithIgnoreCase(url, "https://") && url.size() > 8) ||
                          (StartsWithIgnoreCase(url, "http://") && url.size() > 7);
    return schemeOk && !HasControlCharacter(url);
}

bool UrlOpener::IsAllowedUrl(std::string_view url) const {
    if (IsWebUrl(url)) {
        return true;
    }
    if (url.size() > kMaxUrlLength || !StartsWithIgnoreCase(url, "file://") || HasControlCharacter(url) ||
        mLocalFolder.empty()) {
        return false;
    }
    std::string_view rest = url.substr(7);
    if (StartsWithIgnoreCase(rest, "localhost/")) {
        // Removes the 9 letters of "localhost" and keeps the slash as the start of the path. Any
        // other host leaves text that does not start with "/" and is refused below.
        rest.remove_prefix(9);
    }
    const std::optional<std::string> decoded = PercentDecoded(rest);
    // Control characters are looked for again because decoding can produce them: "%0A" passes the
    // first check as plain text and becomes a line break here.
    if (!decoded || decoded->empty() || decoded->front() != '/' || HasControlCharacter(*decoded)) {
        return false;
    }
    std::error_code error;
    // Both paths are resolved in the same way, so links and ".." are gone before they are
    // compared. The weak form also accepts a target that does not exist yet.
    const std::filesystem::path folder = std::filesystem::weakly_canonical(mLocalFolder, error);
    if (error) {
        return false;
    }
    const std::filesystem::path target = std::filesystem::weakly_canonical(*decoded, error);
    if (error) {
        return false;
    }
    // Inside means below the folder: every part of the folder's path, then at least one more.
    auto part = target.begin();
    for (const std::filesystem::path& segment : folder) {
        if (segment.empty()) continue;
        while (part != target.end() && part->empty()) ++part;
        // Whole segments are compared, not characters, so "/data/game2/a" is not taken to be
        // inside "/data/game".
        if (part == target.end() || *part != segment) {
            return false;
        }
        ++part;
    }
    return part != target.end();
}

bool UrlOpener::OpenUrl(std::string_view url) {
    // Done before the check, so finished openers are collected even when the address is refused.
    ReapFinished();
    if (!IsAllowedUrl(url)) {
        LogError(fmt::format("OpenUrl: refused address \"{}\" ({} characters)", PrintableForLog(url, 80), url.size()));
        return false;
    }
    return Launch(url);
}

bool UrlOpener::OpenWebUrl(std::string_view url) {
    ReapFinished();
    if (!IsWebUrl(url)) {
        LogError(fmt::format("OpenUrl: refused address \"{}\" ({} characters); only http and https are opened",
                             PrintableForLog(url, 80), url.size()));
        return false;
    }
    return Launch(url);
}

bool UrlOpener::Launch(std::string_view url) {
    const std::vector<std::string> argv = {kOpenerProgram, std::string(url)};
    // An empty launcher counts as a failed start; calling it would throw.
    if (!mLauncher || !mLauncher(argv)) {
        LogError(fmt::format("OpenUrl: could not start {} for {}", kOpenerProgram, PrintableForLog(url, 80)));
        return false;
    }
    return true;
}

bool UrlOpener::Spawn(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const std::string& argument : argv) {
        pointers.push_back(const_cast<char*>(argument.c_str()));  // posix_spawnp does not write them
    }
    // posix_spawnp finds the end of the arguments by this null. The other pointers refer to argv's
    // strings, which outlive the call.
    pointers.push_back(nullptr);
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ);
    if (result != 0) {
        return false;
    }
    // Kept because an ended child remains a zombie until waitpid has collected it.
    mChildren.push_back(pid);
    return true;
}

void UrlOpener::ReapFinished() {
    std::erase_if(mChildren, [](pid_t pid) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // waitpid gives 0 while the child runs, so it stays in the list. An error means there is
        // nothing left to collect under that id, so it is dropped.
        return done == pid || done < 0;
    });
}

}  // namespace engine
