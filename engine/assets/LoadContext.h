#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// State carried down while one asset's JSON is read into objects: where we are, for error lines,
// and how many values were rejected. Made by whoever starts reading (Resources, the scene loader).
struct LoadContext {
    std::string file;       // asset file name, for error lines
    std::string fieldPath;  // maintained while descending: "rooms[3].difficulty"
    void* user = nullptr;   // the scene's reference resolver (opaque here)
    int errors = 0;
};

// Logs the one line for a rejected value at ctx.fieldPath and counts it:
// "Asset error: <file>: field '<path>' has invalid value <json>; keeping the default".
void ReportInvalidValue(LoadContext& ctx, const nlohmann::json& value);
// Logs "Asset error: <file>: <message>" and counts it, for problems that are not one field's value.
void ReportAssetError(LoadContext& ctx, std::string_view message);
// For a value that loaded but lies outside what the game can use, found after the load:
// "Asset error: <file>: field '<field>' has invalid value <value>; keeping the default <default>".
void ReportUnusableValue(std::string_view file, std::string_view field, std::string_view value,
                         std::string_view defaultValue);
// The value as compact JSON, cut to about maxChars (never inside a UTF-8 sequence); never throws.
[[nodiscard]] std::string DumpForLog(const nlohmann::json& value, std::size_t maxChars = 80);

}  // namespace engine
