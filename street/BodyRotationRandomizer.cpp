/*
 * Turns the object by a random angle from the rotation stored in Awake, so repeated enables
 * replace the previous turn and do not add to it.
 */
#include "street/BodyRotationRandomizer.h"

#include "core/MyRandom.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

void BodyRotationRandomizer::DeclareFields(engine::FieldSet<BodyRotationRandomizer>& fields) {
    fields.Add("rotationAxis", &BodyRotationRandomizer::rotationAxis)
        .Add("angleMin", &BodyRotationRandomizer::angleMin)
        .Add("angleMax", &BodyRotationRandomizer::angleMax)
        .Add("useSeedIfDefined", &BodyRotationRandomizer::useSeedIfDefined);
}

void BodyRotationRandomizer::Awake() {
    rot = GetTransform().Rotation();
    Randomize();
}

void BodyRotationRandomizer::OnEnable() { Randomize(); }

void BodyRotationRandomizer::Randomize() {
    const float angle = MyRandom::RangeLevelRandomizer(angleMin, angleMax, useSeedIfDefined);
    glm::quat rotation = rot;
    const float length = glm::length(rotationAxis);
    // The default zero axis has no direction to turn about.
    if (length > 1e-6f) rotation = rot * glm::angleAxis(glm::radians(angle), rotationAxis / length);
    GetTransform().SetRotation(rotation);
}
