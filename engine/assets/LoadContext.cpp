#include "engine/assets/LoadContext.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/log/PrintableForLog.h"

namespace engine {
namespace {

// Compact JSON like json::dump, but it stops once `limit` characters are written. json::dump
// recurses without bound, and a hostile file can nest arrays deeper than the stack; here every
// level writes at least one character, so the depth is bounded by the limit.
void AppendBounded(const nlohmann::json& value, std::size_t limit, std::string& out) {
    if (out.size() > limit) {
        return;
    }
    if (value.is_array()) {
        out += '[';
        bool isFirst = true;
        for (const auto& item : value) {
            if (out.size() > limit) {
                return;
            }
            if (!isFirst) {
                out += ',';
            }
            isFirst = false;
            AppendBounded(item, limit, out);
        }
        out += ']';
    } else if (value.is_object()) {
        out += '{';
        bool isFirst = true;
        for (const auto& item : value.items()) {
            if (out.size() > limit) {
                return;
            }
            if (!isFirst) {
                out += ',';
            }
            isFirst = false;
            AppendBounded(nlohmann::json(item.key()), limit, out);
            out += ':';
            AppendBounded(item.value(), limit, out);
        }
        out += '}';
    } else {
        // Replacing invalid UTF-8 keeps dump from throwing on hostile strings.
        out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

}  // namespace

std::string DumpForLog(const nlohmann::json& value, std::size_t maxChars) {
    std::string text;
    try {
        AppendBounded(value, maxChars, text);
    } catch (...) {
        return "<unprintable>";
    }
    if (text.size() <= maxChars) {
        return text;
    }
    std::size_t cut = maxChars > 3 ? maxChars - 3 : 0;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    text.resize(cut);
    text += "...";
    return text;
}

void ReportInvalidValue(LoadContext& ctx, const nlohmann::json& value) {
    ++ctx.errors;
    std::string line = "Asset error: ";
    line += ctx.file;
    line += ": field '";
    line += ctx.fieldPath;
    line += "' has invalid value ";
    line += DumpForLog(value);
    line += "; keeping the default";
    LogError(line);
}

void ReportUnusableValue(std::string_view file, std::string_view field, std::string_view value,
                         std::string_view defaultValue) {
    LogError(fmt::format("Asset error: {}: field '{}' has invalid value {}; keeping the default {}", file, field,
                         PrintableForLog(value, 80), PrintableForLog(defaultValue, 80)));
}

void ReportAssetError(LoadContext& ctx, std::string_view message) {
    ++ctx.errors;
    std::string line = "Asset error: ";
    line += ctx.file;
    line += ": ";
    line += message;
    LogError(line);
}

}  // namespace engine
