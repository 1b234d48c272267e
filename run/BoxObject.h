#pragma once

#include "engine/scene/Ref.h"
#include "run/BaseObject.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class GameObject;
template <class T> class FieldSet;
} // namespace engine

// A crate or similar prop that wears the current city's box model when the city has one and turns
// it to one of its authored rotations. Boxes in the street release themselves once passed; side
// props stay with their room.
class BoxObject : public BaseObject {
public:
    static constexpr const char* kModelSlot = "boxModel";

    bool sideProp = false;
    // Euler angles in degrees; empty keeps the model's rotation.
    std::vector<glm::vec3> rotations;
    engine::Ref<engine::GameObject> model;

    static void DeclareFields(engine::FieldSet<BoxObject>& fields);

    void Start() override;
    void Update() override;
};
