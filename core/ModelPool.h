#pragma once

#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
class World;
}

// Interchangeable models (street-side buildings and props) made in advance; a caller takes a
// random free one, places and activates it, and gives it back when it scrolls away.
class ModelPool {
public:
    explicit ModelPool(engine::World& world) : mWorld(&world) {}

    // For each template in order, count inactive copies under parent, appended to the free list.
    void Init(const std::vector<std::string>& templatePaths, int count, engine::Transform* parent);
    // A uniformly random free model (ordinary random stream), taken off the free list and still
    // inactive. nullptr, with an error logged, when none is free.
    engine::GameObject* GetRandom();
    // Back on the free list, deactivated; nullptr is ignored.
    void Release(engine::GameObject* model);
    // Destroys every free model; models handed out are left alone.
    void Clear();

    [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& models() const { return modelsFree; }

private:
    engine::World* mWorld;
    std::vector<engine::Ref<engine::GameObject>> modelsFree;
};
