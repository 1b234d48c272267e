#pragma once

#include "engine/assets/Color.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T> class FieldSet;
}

// Tints one renderer of a shared material (a painted prop among plain ones) without touching the
// material itself.
class ColorMaterialBlock : public engine::Component {
public:
    engine::Color color;

    static void DeclareFields(engine::FieldSet<ColorMaterialBlock>& fields);

    void Start() override;
};
