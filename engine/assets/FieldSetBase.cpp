/*
 * Handles an object known only as void* by looping over mFields and letting each FieldInfo read or
 * write its own member. A set plays one of two roles: normally AddField stores the field here, but
 * once ForwardTo has run, AddField wraps it and passes it to the target instead. ForwardTo must
 * therefore come before the fields are declared.
 */
#include "engine/assets/FieldSetBase.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/LoadContext.h"

namespace engine {

FieldSetBase::FieldSetBase() = default;
FieldSetBase::~FieldSetBase() = default;
FieldSetBase::FieldSetBase(FieldSetBase&&) noexcept = default;
FieldSetBase& FieldSetBase::operator=(FieldSetBase&&) noexcept = default;

void FieldSetBase::ReadAll(void* obj, const nlohmann::json& object, LoadContext& ctx) const {
    if (!object.is_object()) {
        ReportInvalidValue(ctx, object);
        return;
    }
    for (const auto& field : mFields) {
        const auto found = object.find(field->Name());
        if (found != object.end()) {
            (void)field->Read(obj, *found, ctx);
        }
    }
}

nlohmann::json FieldSetBase::WriteAll(const void* obj) const {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& field : mFields) {
        object[field->Name()] = field->Write(obj);
    }
    return object;
}

const FieldInfo* FieldSetBase::Find(std::string_view name) const {
    for (const auto& field : mFields) {
        if (field->Name() == name) {
            return field.get();
        }
    }
    return nullptr;
}

void FieldSetBase::AddField(std::unique_ptr<FieldInfo> field) {
    if (mForwardTarget != nullptr) {
        mForwardTarget->AddField(mWrap(std::move(field)));
        return;
    }
    for (auto& existing : mFields) {
        if (existing->Name() == field->Name()) {
            // Replaces in place, so declaring A, B and then A again keeps the order A, B.
            existing = std::move(field);
            return;
        }
    }
    mFields.push_back(std::move(field));
}

void FieldSetBase::ForwardTo(FieldSetBase* target, WrapField wrap) {
    // The target is not owned and must outlive the additions made through this set.
    mForwardTarget = target;
    mWrap = wrap;
}

void FieldSetBase::KeepStandIn(std::unique_ptr<FieldSetBase> standIn) { mStandIns.push_back(std::move(standIn)); }

}  // namespace engine
