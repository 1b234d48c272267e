#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/FieldInfo.h"
#include "engine/assets/FieldPathScope.h"
#include "engine/assets/FieldSetBase.h"
#include "engine/assets/LoadContext.h"

namespace engine {

namespace detail {

template <class T, class M>
class MemberField final : public FieldInfo {
public:
    MemberField(const char* name, M T::*member) : FieldInfo(name), mMember(member) {}

    bool Read(void* obj, const nlohmann::json& value, LoadContext& ctx) const override {
        FieldPathScope scope(ctx, Name());
        return ReadValue(value, static_cast<T*>(obj)->*mMember, ctx);
    }
    nlohmann::json Write(const void* obj) const override {
        try {
            return FieldCodec<M>::Write(static_cast<const T*>(obj)->*mMember);
        } catch (...) {
            return nullptr;
        }
    }
    std::type_index MemberType() const override { return typeid(M); }

private:
    M T::*mMember;
};

// A base type's field inside a derived type's set: converts the derived object to its base part
// first, which also holds with several bases where the base does not sit at offset 0.
template <class Derived, class Base>
class BaseField final : public FieldInfo {
public:
    static std::unique_ptr<FieldInfo> Wrap(std::unique_ptr<FieldInfo> inner) {
        return std::make_unique<BaseField>(std::move(inner));
    }

    explicit BaseField(std::unique_ptr<FieldInfo> inner) : FieldInfo(inner->Name()), mInner(std::move(inner)) {}

    bool Read(void* obj, const nlohmann::json& value, LoadContext& ctx) const override {
        return mInner->Read(static_cast<Base*>(static_cast<Derived*>(obj)), value, ctx);
    }
    nlohmann::json Write(const void* obj) const override {
        return mInner->Write(static_cast<const Base*>(static_cast<const Derived*>(obj)));
    }
    std::type_index MemberType() const override { return mInner->MemberType(); }

private:
    std::unique_ptr<FieldInfo> mInner;
};

}  // namespace detail

// The serialised fields of T, declared once in `static void T::DeclareFields(FieldSet<T>&)`:
//
//   static void DeclareFields(engine::FieldSet<RoomConfig>& fields) {
//       Base::DeclareFields(fields);   // inherit the base's fields (optional)
//       fields.Add("difficulty", &RoomConfig::Difficulty).Add("tint", &RoomConfig::Tint);
//   }
//
// A base's DeclareFields may take FieldSet<Base>& (the derived set converts to a stand-in that
// forwards into it) or be a template over the set's type. Built once per type by FieldsOf<T>().
template <class T>
class FieldSet : public FieldSetBase {
public:
    FieldSet() = default;

    template <class M>
    FieldSet& Add(const char* name, M T::*member) {
        static_assert(!std::is_function_v<M>, "only data members can be fields");
        static_assert(HasFieldCodec<M>, "no FieldCodec for this member type");
        AddField(std::make_unique<detail::MemberField<T, M>>(name, member));
        return *this;
    }

    // A member of a base class, named as &Base::Member.
    template <class M, class C>
        requires(std::is_base_of_v<C, T> && !std::is_same_v<C, T>)
    FieldSet& Add(const char* name, M C::*member) {
        return Add<M>(name, static_cast<M T::*>(member));
    }

    // Lets `Base::DeclareFields(derivedFields)` compile and fill this set. The stand-in is only
    // for use during that call.
    template <class B>
        requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>)
    operator FieldSet<B>&() {
        auto standIn = std::make_unique<FieldSet<B>>();
        FieldSet<B>& result = *standIn;
        result.ForwardTo(this, &detail::BaseField<T, B>::Wrap);
        KeepStandIn(std::move(standIn));
        return result;
    }

    // The same as calling B::DeclareFields on this set.
    template <class B>
    FieldSet& Inherit() {
        FieldSet<B>& base = *this;
        B::DeclareFields(base);
        return *this;
    }

private:
    template <class U>
    friend class FieldSet;
};

template <class T>
concept HasDeclareFields = requires(FieldSet<T>& fields) { T::DeclareFields(fields); };

// Built on first use and never changed after; thread-safe like any function-local static.
template <class T>
const FieldSet<T>& FieldsOf() {
    // Heap-held so the set never moves after DeclareFields saw its address.
    static const std::unique_ptr<const FieldSet<T>> fields = [] {
        auto built = std::make_unique<FieldSet<T>>();
        T::DeclareFields(*built);
        return std::unique_ptr<const FieldSet<T>>(std::move(built));
    }();
    return *fields;
}

template <class T>
void ReadFields(const nlohmann::json& object, T& out, LoadContext& ctx) {
    FieldsOf<T>().ReadAll(std::addressof(out), object, ctx);
}

template <class T>
nlohmann::json WriteFields(const T& value) {
    return FieldsOf<T>().WriteAll(std::addressof(value));
}

// A nested record is a JSON object read field by field into the existing value, so defaults the
// owner gave it survive for absent fields.
template <class V>
struct FieldCodec<V, std::enable_if_t<HasDeclareFields<V>>> {
    static bool Read(const nlohmann::json& value, V& out, LoadContext& ctx) {
        if (!value.is_object()) {
            return false;
        }
        ReadFields(value, out, ctx);
        return true;
    }
    static nlohmann::json Write(const V& value) { return WriteFields(value); }
};

}  // namespace engine
