/*
 * Sets the colour on the object's own MeshRenderer once at start; an object without one is left as
 * it is.
 */
#include "run/ColorMaterialBlock.h"

#include "engine/assets/FieldSet.h"
#include "engine/components/MeshRenderer.h"

void ColorMaterialBlock::DeclareFields(engine::FieldSet<ColorMaterialBlock>& fields) {
    fields.Add("color", &ColorMaterialBlock::color);
}

void ColorMaterialBlock::Start() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->SetColor(color);
}
