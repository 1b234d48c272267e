#pragma once

#include "engine/scene/Ref.h"

#include <string_view>

namespace engine {
class Component;
class GameObject;
} // namespace engine

// The swap that gives a room object (ramp, barrier, box, ball) the current city's model: a copy of
// the level environment's template for the slot, made under the old model's parent with its local
// position and scale, replaces `model`, and the old model is destroyed. Without a city look, a model
// or a template for the slot the object keeps its own.
class CityLook {
public:
    // The new model, or nullptr when the object keeps its own.
    static engine::GameObject* SwapModel(engine::Component& owner, engine::Ref<engine::GameObject>& model,
                                         std::string_view slot);
};
