/*
 * Keeps inactive copies of templates in one list and finds them by object name. AddObject and
 * InstantiateObject both pass their object to Register, which puts a release callback on its
 * Poolable; releasing the object then leads to Core::Release, which stores or destroys it. The
 * state sits in a shared Core that the callbacks refer to, so moving the pool does not break them.
 */
#include "core/ObjectPool.h"

#include "core/Poolable.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"

#include <algorithm>

struct ObjectPool::Core {
    explicit Core(engine::World& world) : World(&world) {}

    void Release(Poolable& poolable) {
        engine::GameObject& object = poolable.GetGameObject();
        // Read at release time, so SetRecycle also decides the fate of objects already handed out.
        if (!Recycle) {
            World->Destroy(object);
            return;
        }
        // Uses the flag from the latest AddObjects or AddObject call, which need not be the one
        // this object was made with.
        object.GetTransform().SetParent(poolable.PoolParentTransform(), WorldPositionStays);
        // An object released twice must not be listed twice, or two callers would be handed the
        // same one.
        const bool kept = std::any_of(Pool.begin(), Pool.end(),
                                      [&](const engine::Ref<engine::GameObject>& ref) { return ref.Get() == &object; });
        if (!kept) {
            Pool.emplace_back(&object);
        }
        object.SetActive(false);
    }

    // Objects destroyed with their container (a scene unload) leave stale entries behind.
    void DropStale() {
        std::erase_if(Pool, [](const engine::Ref<engine::GameObject>& ref) { return !ref.Exists(); });
    }

    engine::World* World;
    std::vector<engine::Ref<engine::GameObject>> Pool;
    engine::Ref<engine::GameObject> ObjectParent;
    bool WorldPositionStays = false;
    bool Recycle = false;
};

ObjectPool::ObjectPool(engine::World& world) : mCore(std::make_shared<Core>(world)) {}
ObjectPool::~ObjectPool() = default;
// A moved-from pool has no Core, so it may only be destroyed or assigned to.
ObjectPool::ObjectPool(ObjectPool&&) noexcept = default;
ObjectPool& ObjectPool::operator=(ObjectPool&&) noexcept = default;

// Counts the kept copies of all templates together, after dropping entries whose object is gone.
int ObjectPool::count() const {
    mCore->DropStale();
    return static_cast<int>(mCore->Pool.size());
}

// The reference is to the live list, which later additions, hand-outs and releases change.
const std::vector<engine::Ref<engine::GameObject>>& ObjectPool::pool() const {
    mCore->DropStale();
    return mCore->Pool;
}

// Null when no parent was set and also when the parent has since been destroyed; new copies are
// then made without one.
engine::Transform* ObjectPool::objectParent() const {
    engine::GameObject* parent = mCore->ObjectParent.Get();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

bool ObjectPool::worldPositionStays() const { return mCore->WorldPositionStays; }
bool ObjectPool::recycle() const { return mCore->Recycle; }
void ObjectPool::SetRecycle(bool recycle) { mCore->Recycle = recycle; }

// "Props/Lamp" gives "Lamp", and a path without a slash is returned whole. The result is a view
// into the argument and lives no longer than its text.
std::string_view ObjectPool::TemplateName(std::string_view templatePath) {
    const size_t slash = templatePath.find_last_of('/');
    return slash == std::string_view::npos ? templatePath : templatePath.substr(slash + 1);
}

void ObjectPool::AddObjects(std::string_view templatePath, int count, engine::Transform* parent,
                            bool worldPositionStays) {
    // Set here as well as in AddObject, so that a call with count 0 still changes the parent for
    // later copies.
    mCore->ObjectParent.Reset(parent != nullptr ? &parent->GetGameObject() : nullptr);
    mCore->WorldPositionStays = worldPositionStays;
    // A negative count would turn into a huge size in the cast, so it is raised to 0 first.
    mCore->Pool.reserve(mCore->Pool.size() + static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        // The remaining copies would come from the same template, so the first failure ends the
        // loop; copies already made stay in the pool.
        if (AddObject(templatePath, parent, worldPositionStays) == nullptr) {
            return;
        }
    }
}

void ObjectPool::AddObjects(std::string_view templatePath, int count, bool worldPositionStays) {
    AddObjects(templatePath, count, nullptr, worldPositionStays);
}

engine::GameObject* ObjectPool::AddObject(std::string_view templatePath, engine::Transform* parent,
                                          bool worldPositionStays) {
    mCore->ObjectParent.Reset(parent != nullptr ? &parent->GetGameObject() : nullptr);
    mCore->WorldPositionStays = worldPositionStays;
    auto* loader = mCore->World->Service<engine::TemplateLoader>();
    if (loader == nullptr) {
        engine::LogError("ObjectPool : no template loader for " + std::string(templatePath));
        return nullptr;
    }
    // Made active first, as any copy is, so its creation steps have run before it is kept.
    engine::GameObject* copy = loader->Instantiate(templatePath, parent, worldPositionStays);
    if (copy == nullptr) {
        return nullptr;
    }
    copy->SetActive(false);
    Register(mCore, *copy, TemplateName(templatePath));
    mCore->Pool.emplace_back(copy);
    return copy;
}

engine::GameObject* ObjectPool::InstantiateObject(std::string_view templatePath) {
    const std::string_view name = TemplateName(templatePath);
    // The search below dereferences each entry to read its name, so entries of destroyed objects
    // must go first.
    mCore->DropStale();
    auto& pool = mCore->Pool;
    const auto found = std::find_if(pool.begin(), pool.end(),
                                    [&](const engine::Ref<engine::GameObject>& ref) { return ref->Name() == name; });
    engine::GameObject* object = nullptr;
    if (found != pool.end()) {
        // The raw pointer is taken now because the erase invalidates the iterator.
        object = found->Get();
        // Removed before the reset, so a reset that releases the object again finds it gone.
        pool.erase(found);
        if (auto* poolable = object->GetComponent<Poolable>()) {
            poolable->Reset();
        }
    } else {
        auto* loader = mCore->World->Service<engine::TemplateLoader>();
        if (loader == nullptr) {
            engine::LogError("ObjectPool : no template loader for " + std::string(templatePath));
            return nullptr;
        }
        // A new copy is not listed in the pool; it joins on its first release, if the pool
        // recycles.
        object = loader->Instantiate(templatePath, objectParent(), mCore->WorldPositionStays);
        if (object == nullptr) {
            return nullptr;
        }
    }
    Register(mCore, *object, name);
    return object;
}

// Gives the object the name that InstantiateObject searches by, then records its present parent
// and hooks up its release. An object without a Poolable gets only the name and no callback to
// bring it back.
void ObjectPool::Register(const std::shared_ptr<Core>& core, engine::GameObject& object, std::string_view name) {
    if (object.Name() != name) {
        object.SetName(std::string(name));
    }
    auto* poolable = object.GetComponent<Poolable>();
    if (poolable == nullptr) {
        return;
    }
    engine::Transform* parent = object.GetTransform().Parent();
    poolable->poolParent.Reset(parent != nullptr ? &parent->GetGameObject() : nullptr);
    const std::weak_ptr<const void>& owner = poolable->mReleaseOwner;
    // Weak pointers have no equality test. An unexpired owner that sorts neither before nor after
    // core shares its control block, so it is the same Core. Otherwise the callback is replaced,
    // and the object belongs to the pool that registered it last.
    const bool sameOwner = !owner.expired() && !owner.owner_before(core) && !core.owner_before(owner);
    if (!sameOwner || !poolable->OnReleased) {
        std::weak_ptr<Core> weak = core;
        poolable->OnReleased = [weak](Poolable& released) {
            // The lock keeps the Core alive until Release returns.
            if (auto live = weak.lock()) {
                live->Release(released);
            }
        };
        poolable->mReleaseOwner = core;
    }
}
