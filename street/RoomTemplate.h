#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Resources;
}

// What the planning needs to know of a room template without making a copy of it: its resource
// path, the name its copies carry, the extent its floor collider gives and its difficulty. Read from
// the template file's root object (its "Room" and "BoxCollider" components).
struct RoomTemplate {
    std::string path;
    std::string name;
    float length = 0.0f;
    // Half the floor's length minus the floor's centre z: the distance from the room's origin back
    // to its start edge.
    float offset = 0.0f;
    int difficulty = 0;
    // Sequence distance at which this entry begins.
    float distanceStart = 0.0f;
    // Filler copies of the empty room are given this length when they are made (negative: keep the
    // template's).
    float lengthOverride = -1.0f;

    // Nothing when the template is missing, has no root floor box, or its length is not positive.
    [[nodiscard]] static std::optional<RoomTemplate> Read(engine::Resources& resources, std::string_view path,
                                                          std::string* error = nullptr);
};
