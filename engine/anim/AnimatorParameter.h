#pragma once

#include <string>

namespace engine {

// A trigger is a bool that a transition using it clears, so one SetTrigger starts one transition.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// A named input of an animator controller, with the value it starts with.
struct AnimatorParameter {
    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Float;
    float DefaultFloat = 0.0f;
    int DefaultInt = 0;
    bool DefaultBool = false;
};

} // namespace engine
