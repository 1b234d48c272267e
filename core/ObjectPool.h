#pragma once

#include "engine/scene/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Transform;
class World;
}

class Poolable;

// Copies of templates made in advance and reused, keyed by the template's name (the last segment of
// its resource path, which is also every copy's name, so two templates of the same name share
// copies). A recycling pool takes released objects back, deactivated, for the next hand-out; one
// that does not recycle only pre-creates its objects and destroys each once it is released.
// Owned by the manager that uses it; it may be moved, and a pool that is gone ignores late releases.
class ObjectPool {
public:
    explicit ObjectPool(engine::World& world);
    ~ObjectPool();
    ObjectPool(ObjectPool&&) noexcept;
    ObjectPool& operator=(ObjectPool&&) noexcept;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Objects ready to be handed out, inactive.
    [[nodiscard]] int count() const;
    [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& pool() const;

    [[nodiscard]] engine::Transform* objectParent() const;
    [[nodiscard]] bool worldPositionStays() const;
    [[nodiscard]] bool recycle() const;
    void SetRecycle(bool recycle);

    // Sets the parent for new copies and makes count copies under it, each deactivated and kept.
    void AddObjects(std::string_view templatePath, int count, engine::Transform* parent, bool worldPositionStays);
    // Templates are resource files, which have no parent of their own: the copies go to the scene root.
    void AddObjects(std::string_view templatePath, int count, bool worldPositionStays);
    // The same for one copy; nullptr when the template cannot be instantiated (logged by the loader).
    engine::GameObject* AddObject(std::string_view templatePath, engine::Transform* parent, bool worldPositionStays);

    // The first kept object named like the template, reset and still inactive; when none is kept, a
    // new copy under the pool's parent (as the template is: the caller positions and activates it).
    // nullptr only when the template cannot be instantiated.
    engine::GameObject* InstantiateObject(std::string_view templatePath);

    // The name copies of a template carry: the last segment of its path.
    [[nodiscard]] static std::string_view TemplateName(std::string_view templatePath);

private:
    struct Core;
    static void Register(const std::shared_ptr<Core>& core, engine::GameObject& object, std::string_view name);

    // Shared with the release callbacks of handed-out objects (as weak references), so an object
    // released after its pool is gone finds no pool instead of a dangling one.
    std::shared_ptr<Core> mCore;
};
