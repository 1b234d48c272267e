#include "engine/assets/LoadContext.h"

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace engine {

FieldPathScope::FieldPathScope(LoadContext& ctx, std::string_view name) : mCtx(ctx), mOldSize(ctx.fieldPath.size()) {
    if (!mCtx.fieldPath.empty()) {
        mCtx.fieldPath += '.';
    }
    mCtx.fieldPath += name;
}

FieldPathScope::FieldPathScope(LoadContext& ctx, std::size_t index) : mCtx(ctx), mOldSize(ctx.fieldPath.size()) {
    mCtx.fieldPath += '[';
    mCtx.fieldPath += std::to_string(index);
    mCtx.fieldPath += ']';
}

FieldPathScope::FieldPathScope(LoadContext& ctx, Key key) : mCtx(ctx), mOldSize(ctx.fieldPath.size()) {
    mCtx.fieldPath += "[\"";
    mCtx.fieldPath += key.text;
    mCtx.fieldPath += "\"]";
}

FieldPathScope::~FieldPathScope() { mCtx.fieldPath.resize(mOldSize); }

std::string DumpForLog(const nlohmann::json& value, std::size_t maxChars) {
    std::string text;
    try {
        // Replacing invalid UTF-8 keeps dump from throwing on hostile strings.
        text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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

void ReportAssetError(LoadContext& ctx, std::string_view message) {
    ++ctx.errors;
    std::string line = "Asset error: ";
    line += ctx.file;
    line += ": ";
    line += message;
    LogError(line);
}

}  // namespace engine
