#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

class btCollisionObject;

namespace engine {

// The objects a group of rays may hit, gathered from the broadphase once by a box that holds every
// ray of the group (PhysicsWorld::GatherRayCandidates). A ray cast among them finds exactly what it
// finds in the whole world, without walking the world's tree again. Good until the world changes
// (a step, a collider added, moved or removed); a ray that leaves the box is cast in the whole world.
class RayCandidates {
public:
    void Reserve(size_t count) { mObjects.reserve(count); }
    size_t Count() const { return mObjects.size(); }

private:
    friend class PhysicsWorld;
    // An object and the box its broadphase leaf holds, which a ray must cross to be tested against it.
    struct Candidate {
        const btCollisionObject* Object = nullptr;
        glm::vec3 LeafMin{0.0f};
        glm::vec3 LeafMax{0.0f};
    };
    std::vector<Candidate> mObjects;
    QueryFilter mFilter;
    glm::vec3 mMin{0.0f};
    glm::vec3 mMax{0.0f};
};

} // namespace engine
