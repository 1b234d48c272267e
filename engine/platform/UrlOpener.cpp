#include "engine/platform/UrlOpener.h"

#include <algorithm>
#include <cctype>
#include <spawn.h>
#include <sys/wait.h>

#include <fmt/format.h>

#include "engine/log/Log.h"

extern char** environ;

namespace engine {
namespace {

constexpr size_t kMaxUrlLength = 8192;
constexpr const char* kOpenerProgram = "xdg-open";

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

// The start of an address for the log, with control characters shown as '?' so a hostile
// address cannot forge log lines.
std::string Printable(std::string_view url) {
    std::string out(url.substr(0, 80));
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            c = '?';
        }
    }
    return out;
}

}  // namespace

UrlOpener::UrlOpener() : mLauncher([this](const std::vector<std::string>& argv) { return Spawn(argv); }) {}

UrlOpener::UrlOpener(Launcher launcher) : mLauncher(std::move(launcher)) {}

UrlOpener::~UrlOpener() { ReapFinished(); }

bool UrlOpener::IsAllowedUrl(std::string_view url) {
    if (url.size() > kMaxUrlLength) {
        return false;
    }
    const bool schemeOk = (StartsWithIgnoreCase(url, "https://") && url.size() > 8) ||
                          (StartsWithIgnoreCase(url, "http://") && url.size() > 7) ||
                          (StartsWithIgnoreCase(url, "file://") && url.size() > 7);
    if (!schemeOk) {
        return false;
    }
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

bool UrlOpener::OpenUrl(std::string_view url) {
    ReapFinished();
    if (!IsAllowedUrl(url)) {
        LogError(fmt::format("OpenUrl: refused address \"{}\" ({} characters)", Printable(url), url.size()));
        return false;
    }
    const std::vector<std::string> argv = {kOpenerProgram, std::string(url)};
    if (!mLauncher || !mLauncher(argv)) {
        LogError(fmt::format("OpenUrl: could not start {} for {}", kOpenerProgram, url));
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
    pointers.push_back(nullptr);
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ);
    if (result != 0) {
        return false;
    }
    mChildren.push_back(pid);
    return true;
}

void UrlOpener::ReapFinished() {
    std::erase_if(mChildren, [](pid_t pid) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        return done == pid || done < 0;
    });
}

}  // namespace engine
