/*
 * Looks up component types by name and walks each type's base chain to find its methods or test
 * its ancestry; types registered through the header's templates enter the name table by AddName.
 */
#include "engine/scene/TypeRegistry.h"

#include "engine/log/Log.h"
#include "engine/scene/Component.h"

namespace engine {

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->mBase) {
        for (const MethodInfo& method : type->mMethods) {
            // A derived type's method hides one of the same name in its base, because the walk
            // starts at the derived type.
            if (method.Name() == name) return &method;
        }
    }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->mBase) {
        if (type == &other) return true;
    }
    return false;
}

void TypeRegistry::AddName(TypeInfo& info) {
    auto [it, added] = mByName.try_emplace(info.mName, &info);
    if (!added) LogError("Component type name '" + info.mName + "' is already taken by another type");
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = mByName.find(std::string(name));
    return it == mByName.end() ? nullptr : it->second;
}

} // namespace engine
