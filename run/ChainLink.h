#pragma once

#include "engine/scene/Component.h"

// A link of a hanging chain: its body's joints solve with one iteration, so a long chain stays
// cheap and swings loosely.
class ChainLink : public engine::Component {
public:
    static constexpr int kIterations = 1;

    void Start() override;
};
