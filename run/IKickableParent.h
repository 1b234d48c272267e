#pragma once

namespace engine {
class Transform;
}

// Where kicked props go: the street generator's kickable parent, so a prop flying ahead is carried
// and released with the street rather than with the room it left. The street generator fills
// `current` when it starts (and clears it when it goes); with none, props stay where they are.
class IKickableParent {
public:
    virtual ~IKickableParent() = default;
    [[nodiscard]] virtual engine::Transform* kickableParent() const = 0;

    static inline IKickableParent* current = nullptr;
};
