#pragma once

// The kinds of hero items, as the prize board numbers them.
class GachaRenderer {
public:
    static constexpr int HEAD = 1;
    static constexpr int HAT = 2;
    static constexpr int TORSO = 3;
};
