#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

// Shows a random one of its sprites on the world sprite beside it, mirrored half of the time, each
// time it is enabled.
class SpriteRandomizer : public engine::Component {
public:
    static constexpr const char* kTypeName = "SpriteRandomizer";

    std::vector<std::string> sprites;

    static void DeclareFields(engine::FieldSet<SpriteRandomizer>& fields) { fields.Add("sprites", &SpriteRandomizer::sprites); }
    void OnEnable() override;
};
