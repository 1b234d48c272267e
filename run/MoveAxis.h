#pragma once

#include "engine/assets/EnumNames.h"

// The local axis a moving obstacle travels along.
enum class MoveAxis { X = 0, Y = 1, Z = 2 };

template <>
struct engine::EnumNames<MoveAxis> {
    static constexpr engine::EnumEntry<MoveAxis> kEntries[] = {
        {"X", MoveAxis::X},
        {"Y", MoveAxis::Y},
        {"Z", MoveAxis::Z},
    };
};
