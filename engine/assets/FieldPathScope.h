#pragma once

#include <cstddef>
#include <string_view>

#include "engine/assets/LoadContext.h"

namespace engine {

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

}  // namespace engine
