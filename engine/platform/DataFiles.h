#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Small files of the persistent data folder, by plain file name ("sessions", "analytics.jsonl").
// A name holding a folder separator or naming "." or ".." is refused, so no caller can reach outside
// the folder. Owned by the app's engine context; main thread only.
class DataFiles {
public:
    DataFiles() = default;
    explicit DataFiles(std::filesystem::path folder) : mFolder(std::move(folder)) {}

    void SetFolder(std::filesystem::path folder) { mFolder = std::move(folder); }
    const std::filesystem::path& Folder() const { return mFolder; }
    // When set, every read and write fails as a full or broken disk would (tests of the fallbacks).
    void SetFailing(bool failing) { mIsFailing = failing; }
    bool IsFailing() const { return mIsFailing; }

    [[nodiscard]] bool Exists(std::string_view name) const;
    // The whole file; nullopt (with error set) when it is missing or cannot be read.
    [[nodiscard]] std::optional<std::string> ReadAll(std::string_view name, std::string* error = nullptr) const;
    // Replaces the file with text: written beside it under a temporary name, flushed, then renamed
    // over it, so a crash leaves either the old or the new file whole. False with error set.
    [[nodiscard]] bool WriteAll(std::string_view name, std::string_view text, std::string* error = nullptr) const;
    // Appends text to the end of the file, creating it. False with error set.
    [[nodiscard]] bool Append(std::string_view name, std::string_view text, std::string* error = nullptr) const;

    [[nodiscard]] static bool IsPlainName(std::string_view name);

private:
    // The file's path, or nullopt with error set for a name outside the folder or a failing folder.
    std::optional<std::filesystem::path> PathFor(std::string_view name, const char* action, std::string* error) const;

    std::filesystem::path mFolder;
    bool mIsFailing = false;
};

} // namespace engine
