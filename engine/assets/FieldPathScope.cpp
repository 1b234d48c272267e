/*
 * Grows the shared path in ctx and cuts it back to the length noted before appending, so scopes
 * must end in reverse order of creation.
 */
#include "engine/assets/FieldPathScope.h"

#include <string>

namespace engine {

FieldPathScope::FieldPathScope(LoadContext& ctx, std::string_view name) : mCtx(ctx), mOldSize(ctx.fieldPath.size()) {
    // Name "list", index 2 and name "x" nest to give list[2].x, with no leading dot.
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

}  // namespace engine
