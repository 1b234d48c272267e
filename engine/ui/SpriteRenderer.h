#pragma once

#include "engine/assets/Color.h"
#include "engine/assets/FieldSet.h"
#include "engine/render/RenderIds.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {

// A sprite drawn in the world: a unit quad (MeshFilter "Primitive/Quad" and a MeshRenderer, added
// when missing) with its own unlit, see-through, two-sided material showing the sprite tinted by
// color. The object's scale sizes it; a negative x scale mirrors it.
class SpriteRenderer : public Component {
public:
    static constexpr const char* kTypeName = "SpriteRenderer";
    // SVG sprites in the world are rasterised at this many texture pixels per sprite pixel.
    static constexpr float kWorldRasterScale = 2.0f;

    std::string sprite;
    Color color = Color::White();

    static void DeclareFields(FieldSet<SpriteRenderer>& fields) {
        fields.Add("sprite", &SpriteRenderer::sprite).Add("color", &SpriteRenderer::color);
    }

    void Awake() override;
    void OnDestroy() override;

    void SetSprite(const std::string& path);
    void SetColor(const Color& value);

private:
    void Apply();

    MaterialId mMaterial;
};

} // namespace engine
