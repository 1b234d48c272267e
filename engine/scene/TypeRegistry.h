#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/MessageArg.h"
#include "engine/scene/RefField.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
template <class T> constexpr uint32_t HooksOf();

// A method a component type makes callable by name (messages and delayed calls).
class MethodInfo {
public:
    using Invoker = void (*)(const MethodInfo&, Component&, const MessageArg&);
    MethodInfo(std::string name, Invoker invoker) : mName(std::move(name)), mInvoker(invoker) {}
    const std::string& Name() const { return mName; }
    void Call(Component& component, const MessageArg& arg) const { mInvoker(*this, component, arg); }

    // Storage for the member pointer, type-erased; read back by the invoker.
    alignas(std::max_align_t) unsigned char Storage[32] = {};

private:
    std::string mName;
    Invoker mInvoker;
};

template <class T>
class MethodSet {
public:
    explicit MethodSet(std::vector<MethodInfo>& out) : mOut(out) {}

    MethodSet& Add(const char* name, void (T::*method)()) {
        MethodInfo& info = mOut.emplace_back(name, [](const MethodInfo& self, Component& c, const MessageArg&) {
            auto m = Read<void (T::*)()>(self);
            (static_cast<T&>(c).*m)();
        });
        Write(info, method);
        return *this;
    }
    // One argument: the message's argument when it holds that type, else the type's default.
    template <class A>
    MethodSet& Add(const char* name, void (T::*method)(A)) {
        using Arg = std::decay_t<A>;
        MethodInfo& info = mOut.emplace_back(name, [](const MethodInfo& self, Component& c, const MessageArg& arg) {
            auto m = Read<void (T::*)(A)>(self);
            const Arg* value = std::get_if<Arg>(&arg);
            (static_cast<T&>(c).*m)(value ? *value : Arg{});
        });
        Write(info, method);
        return *this;
    }

private:
    template <class M>
    static void Write(MethodInfo& info, M method) {
        static_assert(sizeof(M) <= sizeof(info.Storage));
        std::memcpy(info.Storage, &method, sizeof(M));
    }
    template <class M>
    static M Read(const MethodInfo& info) {
        M method;
        std::memcpy(&method, info.Storage, sizeof(M));
        return method;
    }
    std::vector<MethodInfo>& mOut;
};

// Everything the world knows about one component type: its name, base, factory, serialised fields,
// by-name methods and the hooks it overrides.
class TypeInfo {
public:
    const std::string& Name() const { return mName; }
    const TypeInfo* Base() const { return mBase; }
    std::unique_ptr<Component> Create() const { return mFactory ? mFactory() : nullptr; }
    // The fields this type itself declares, or nullptr; loaders apply the base chain first.
    const FieldSetBase* Fields() const { return mFields; }
    // Searches this type, then its bases.
    const MethodInfo* FindMethod(std::string_view name) const;
    uint32_t Hooks() const { return mHooks; }
    bool IsA(const TypeInfo& other) const;
    // The component as a pointer to this type, for field access (a type may not start with its
    // Component base when it also implements interfaces).
    void* Cast(Component& component) const { return mCast(component); }

private:
    friend class TypeRegistry;
    std::string mName;
    const TypeInfo* mBase = nullptr;
    std::function<std::unique_ptr<Component>()> mFactory;
    const FieldSetBase* mFields = nullptr;
    std::vector<MethodInfo> mMethods;
    uint32_t mHooks = 0;
    void* (*mCast)(Component&) = nullptr;
};

// The component types a world can create by name (scene and template files name them).
// Registration is explicit (each library has a Register...Components function) so no type is
// silently dropped by the linker. Register a derived type with its registered base
// (Register<Derived, Base>) so the base's fields and methods are found through the chain.
class TypeRegistry {
public:
    template <class T, class Base = Component>
    TypeInfo& Register(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    template <class T>
    const TypeInfo* Get() const {
        auto it = mByType.find(std::type_index(typeid(T)));
        return it == mByType.end() ? nullptr : it->second;
    }
    // The registered type, registering it on first use under its kTypeName (or its C++ name).
    template <class T>
    const TypeInfo& GetOrRegister();

private:
    // The first type registered under a name keeps it; a second one is logged and found by type only.
    void AddName(TypeInfo& info);

    std::vector<std::unique_ptr<TypeInfo>> mTypes;
    std::unordered_map<std::string, TypeInfo*> mByName;
    std::unordered_map<std::type_index, TypeInfo*> mByType;
};

template <class T, class Base>
TypeInfo& TypeRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    if (auto it = mByType.find(std::type_index(typeid(T))); it != mByType.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->mName = std::move(name);
    if constexpr (!std::is_same_v<Base, Component>) info->mBase = &GetOrRegister<Base>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info->mFactory = [] { return std::unique_ptr<Component>(new T()); };
    }
    if constexpr (requires(FieldSet<T>& f) { T::DeclareFields(f); }) info->mFields = &FieldsOf<T>();
    if constexpr (requires(MethodSet<T>& m) { T::DeclareMethods(m); }) {
        MethodSet<T> methods(info->mMethods);
        T::DeclareMethods(methods);
    }
    info->mHooks = HooksOf<T>();
    info->mCast = [](Component& c) -> void* { return static_cast<T*>(&c); };
    TypeInfo* raw = info.get();
    mTypes.push_back(std::move(info));
    AddName(*raw);
    mByType[std::type_index(typeid(T))] = raw;
    return *raw;
}

template <class T>
const TypeInfo& TypeRegistry::GetOrRegister() {
    if (const TypeInfo* info = Get<T>()) return *info;
    if constexpr (requires { T::kTypeName; }) {
        // A kTypeName inherited from a registered base is the base's name, not this type's.
        if (Find(T::kTypeName) == nullptr) return Register<T>(T::kTypeName);
        return Register<T>(typeid(T).name());
    } else {
        return Register<T>(typeid(T).name());
    }
}

} // namespace engine
