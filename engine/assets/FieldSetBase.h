#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/FieldInfo.h"

namespace engine {

struct LoadContext;

// The type-independent half of FieldSet<T>: the list of fields and reading or writing all of
// them. Loaders that only know an object as void* (the scene, for components) work through this.
class FieldSetBase {
public:
    FieldSetBase();
    virtual ~FieldSetBase();
    FieldSetBase(FieldSetBase&&) noexcept;
    FieldSetBase& operator=(FieldSetBase&&) noexcept;
    FieldSetBase(const FieldSetBase&) = delete;
    FieldSetBase& operator=(const FieldSetBase&) = delete;

    // Reads every declared field present in object; absent ones keep their values silently and
    // keys nobody declared are ignored ("$"-keys belong to the loader). A non-object is reported
    // as an invalid value at ctx.fieldPath. Never throws.
    void ReadAll(void* obj, const nlohmann::json& object, LoadContext& ctx) const;
    // Every declared field, as one JSON object.
    [[nodiscard]] nlohmann::json WriteAll(const void* obj) const;

    // In declaration order, base fields first when a base's DeclareFields was called first.
    [[nodiscard]] const std::vector<std::unique_ptr<FieldInfo>>& Fields() const { return mFields; }
    // nullptr when no field has that name.
    [[nodiscard]] const FieldInfo* Find(std::string_view name) const;

protected:
    using WrapField = std::unique_ptr<FieldInfo> (*)(std::unique_ptr<FieldInfo>);

    // A second field with the same name replaces the first, so a derived type can redeclare an
    // inherited field.
    void AddField(std::unique_ptr<FieldInfo> field);
    // Makes this set a stand-in that hands every added field, wrapped, to target. Used to let a
    // base type's DeclareFields fill a derived type's set.
    void ForwardTo(FieldSetBase* target, WrapField wrap);
    // Keeps a stand-in alive as long as this set, since a reference to it was handed out.
    void KeepStandIn(std::unique_ptr<FieldSetBase> standIn);

private:
    std::vector<std::unique_ptr<FieldInfo>> mFields;
    std::vector<std::unique_ptr<FieldSetBase>> mStandIns;
    FieldSetBase* mForwardTarget = nullptr;
    WrapField mWrap = nullptr;
};

}  // namespace engine
