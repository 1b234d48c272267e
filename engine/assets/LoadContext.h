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

// Extends ctx.fieldPath for its lifetime and restores it after, so nested reads name the full
// path of a rejected value. Not copyable; create on the stack only.
class FieldPathScope {
public:
    // Appends ".name" (or just "name" at the top).
    FieldPathScope(LoadContext& ctx, std::string_view name);
    // Appends "[index]".
    FieldPathScope(LoadContext& ctx, std::size_t index);
    // Appends "[\"key\"]" for a map entry: FieldPathScope scope(ctx, FieldPathScope::Key{name}).
    struct Key {
        std::string_view text;
    };
    FieldPathScope(LoadContext& ctx, Key key);
    ~FieldPathScope();
    FieldPathScope(const FieldPathScope&) = delete;
    FieldPathScope& operator=(const FieldPathScope&) = delete;

private:
    LoadContext& mCtx;
    std::size_t mOldSize;
};

// Logs the one line for a rejected value at ctx.fieldPath and counts it:
// "Asset error: <file>: field '<path>' has invalid value <json>; keeping the default".
void ReportInvalidValue(LoadContext& ctx, const nlohmann::json& value);
// Logs "Asset error: <file>: <message>" and counts it, for problems that are not one field's value.
void ReportAssetError(LoadContext& ctx, std::string_view message);
// The value as compact JSON, cut to about maxChars (never inside a UTF-8 sequence); never throws.
[[nodiscard]] std::string DumpForLog(const nlohmann::json& value, std::size_t maxChars = 80);

}  // namespace engine
