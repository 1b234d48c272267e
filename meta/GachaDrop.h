#pragma once

#include <string>

// One hero item of the prize board's stock: its kind (GachaRenderer::HEAD, HAT, TORSO) and id.
struct GachaDrop {
    int type = 0;
    std::string id;

    bool operator==(const GachaDrop&) const = default;
};
