/*
 * Supplies the version, copied from the platform when the object is made, and the build number,
 * which the Read routine fetches from a text file. Read replaces the number only when the whole
 * text parses.
 */
#include "core/DataAppInfo.h"

#include "engine/assets/Resources.h"
#include "engine/platform/Platform.h"

#include <charconv>

namespace {

constexpr std::string_view kAppInfoFile = "AppInfo.txt";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

} // namespace

std::unique_ptr<DataAppInfo> DataAppInfo::Load(const engine::Platform& platform) {
    auto info = std::make_unique<DataAppInfo>();
    info->mVersion = platform.Version;
    return info;
}

engine::Routine DataAppInfo::Read(const engine::Resources& resources) {
    if (std::optional<std::string> text = resources.ReadStreamingFile(kAppInfoFile)) {
        if (std::optional<int> number = ParseBuildNumber(*text)) buildNumber = *number;
    }
    co_return;
}

std::optional<int> DataAppInfo::ParseBuildNumber(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    // from_chars accepts no plus sign, so one is dropped here. Testing for a minus keeps "+-5"
    // refused instead of read as -5, and a lone "+" stays and fails.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
    return value;
}
