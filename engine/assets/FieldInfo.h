#pragma once

#include <string>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct LoadContext;

// One serialised field of a type: its JSON name and how to read and write it on an object given
// as void*. Made by FieldSet<T>::Add and owned by that FieldSet; the object passed in must be of
// the FieldSet's type T.
class FieldInfo {
public:
    virtual ~FieldInfo();
    FieldInfo(const FieldInfo&) = delete;
    FieldInfo& operator=(const FieldInfo&) = delete;

    [[nodiscard]] const std::string& Name() const { return mName; }

    // Reads value (this field's own JSON value, not the enclosing object) into the member, with
    // Name() appended to ctx.fieldPath meanwhile. On a rejected value it logs one line, keeps the
    // member as it was and returns false. Never throws.
    virtual bool Read(void* obj, const nlohmann::json& value, LoadContext& ctx) const = 0;
    [[nodiscard]] virtual nlohmann::json Write(const void* obj) const = 0;
    // The member's C++ type, for loaders that treat some field types specially.
    [[nodiscard]] virtual std::type_index MemberType() const = 0;

protected:
    explicit FieldInfo(std::string name);

private:
    std::string mName;
};

}  // namespace engine
