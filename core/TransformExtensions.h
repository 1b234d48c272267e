#pragma once

#include <string_view>

namespace engine {
class GameObject;
class Transform;
}

// Searches below a transform, for rooms that find their parts by tag.
class TransformExtensions {
public:
    // The first descendant carrying the tag, depth first in child order, each child checked before
    // its own children; nullptr when none does. The transform itself is not checked.
    [[nodiscard]] static engine::GameObject* FindChildWithTag(const engine::Transform& transform, std::string_view tag);
};
