#pragma once

#include <string>
#include <string_view>

namespace engine {

// Resource paths are relative, "/"-separated and carry no extension: "Worlds/World1". They may
// come from stored data (prefs, remote config), so anything that could leave the assets folder
// is refused: absolute paths, "." or ".." segments, empty segments, backslashes, NUL and other
// control characters. The empty path is refused too; folders use IsValidResourceFolder.
[[nodiscard]] bool IsValidResourcePath(std::string_view path);
// As IsValidResourcePath, but "" (the assets root itself) is allowed.
[[nodiscard]] bool IsValidResourceFolder(std::string_view folder);
// The last segment: "Worlds/World1" -> "World1".
[[nodiscard]] std::string ResourceAssetName(std::string_view path);
// The path with control characters shown as '?', for log lines about hostile names.
[[nodiscard]] std::string PrintableResourcePath(std::string_view path);

}  // namespace engine
