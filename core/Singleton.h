#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

#include <string>

// Base of every long-lived manager: the live copy of T is reachable from anywhere as T::instance.
// A manager overriding Awake calls Singleton<T>::Awake() first; one overriding OnDestroy (to drop its
// event subscriptions) calls Singleton<T>::OnDestroy() last.
//
//   class CurrencyEngine : public Singleton<CurrencyEngine> { ... };
//   RegisterSingleton<CurrencyEngine>(types, "CurrencyEngine");
//   if (CurrencyEngine::instance) CurrencyEngine::instance->AddCoins(5);
template <class T>
class Singleton : public engine::Component {
public:
    // Empty until a copy is created. A raw pointer: it is cleared when its component is freed, so it
    // never dangles, even for a persistent manager when the whole world goes away (tests).
    static inline T* instance = nullptr;

    // Set in the scene: true keeps the first copy for the life of the process and makes every later
    // copy (brought by a reloaded scene) destroy its own object.
    bool isPersistant = false;

    static void DeclareFields(engine::FieldSet<Singleton>& fields) { fields.Add("isPersistant", &Singleton::isPersistant); }

    void Awake() override {
        if (isPersistant) {
            if (instance != nullptr) {
                GetWorld().Destroy(GetGameObject());
            } else {
                Become();
            }
            GetWorld().DontDestroyOnLoad(GetGameObject());
            return;
        }
        Become();
    }

    // Runs when this copy has just become instance.
    virtual void OnSingletonCreate() {}

    // A scene-bound manager clears instance even when a newer copy holds it: the gameplay scene is
    // unloaded before its replacement loads, so the newer copy is always the one created after.
    void OnDestroy() override {
        if (!isPersistant) {
            instance = nullptr;
            sOwner = nullptr;
        }
    }

    ~Singleton() override {
        if (sOwner == this) {
            instance = nullptr;
            sOwner = nullptr;
        }
    }

protected:
    // Only managers make copies: a bare Singleton<T> in a scene file would pose as a T.
    Singleton() = default;

private:
    void Become() {
        instance = static_cast<T*>(this);
        sOwner = this;
        OnSingletonCreate();
    }

    // The base part of instance, compared in the destructor, where T is already gone.
    static inline const Singleton* sOwner = nullptr;
};

// Registers manager T with its Singleton<T> base, so the scene field "isPersistant" loads for it.
template <class T>
engine::TypeInfo& RegisterSingleton(engine::TypeRegistry& types, std::string name) {
    types.Register<Singleton<T>>("Singleton<" + name + ">");
    return types.Register<T, Singleton<T>>(std::move(name));
}
