#pragma once

#include "engine/assets/Color.h"
#include "engine/assets/FieldSet.h"
#include "engine/render/Aabb.h"
#include "engine/render/RenderIds.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class MeshFilter;
class RenderSystem;
struct DrawItem;

// Draws its object's MeshFilter with a material. Materials by path are shared; `color` is a
// per-renderer colour that leaves the shared material alone.
class MeshRenderer : public Component {
public:
    static constexpr const char* kTypeName = "MeshRenderer";

    std::string material;
    std::optional<Color> color;

    static void DeclareFields(FieldSet<MeshRenderer>& f) {
        f.Add("material", &MeshRenderer::material).Add("color", &MeshRenderer::color);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    MaterialId SharedMaterial() const { return mMaterial; }
    void SetSharedMaterial(MaterialId material) { mMaterial = material; }
    void SetMaterialPath(const std::string& path);
    void SetColor(const Color& value) { color = value; }
    void ClearColor() { color.reset(); }

    // False when there is nothing to draw (no mesh).
    bool Fill(DrawItem& out);

private:
    RenderSystem* mSystem = nullptr;
    MaterialId mMaterial;
    Ref<MeshFilter> mFilter;
    // Most street geometry never moves: its world box is kept until the transform or the mesh
    // bounds change (version 0 = nothing cached).
    uint32_t mCachedWorldVersion = 0;
    Aabb mCachedLocalBounds;
    Aabb mCachedWorldBounds;
};

} // namespace engine
