#pragma once

namespace engine {
class Transform;
}

// Where kicked props go: the street generator's kickable parent, so a prop flying ahead is carried
// and released with the street rather than with the room it left. The street generator fills the
// slot when it starts (and clears it when it goes); with it empty, or answering nullptr, props stay
// where they are.
struct KickableParent {
    static inline engine::Transform* (*find)() = nullptr;

    [[nodiscard]] static engine::Transform* Get() { return find != nullptr ? find() : nullptr; }
};
