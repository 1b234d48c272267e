#pragma once

#include "engine/assets/Color.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>

namespace engine {

class GameObject;
class MeshRenderer;

// A soft dark disc on the ground under a moving object (the runner, and anything else that moves
// over the street), so its height and place read at a glance. The disc is an object of its own,
// made and owned by this component; its material is drawn with the street's bend.
class BlobShadow : public Component {
public:
    static constexpr const char* kTypeName = "BlobShadow";

    float size = 1.2f;       // the disc's diameter on the ground, in metres
    float maxHeight = 10.0f; // above the ground by this much (or more) the shadow has faded out
    Color color{0.08f, 0.09f, 0.14f, 0.5f}; // at the ground; alpha is the shadow's strength
    uint32_t groundMask = 0xFFFFFFFFu; // layers the shadow falls on
    // Transparent and bent with the street; its texture gives the disc its soft edge.
    std::string material = "Materials/BlobShadow";

    static void DeclareFields(FieldSet<BlobShadow>& f) {
        f.Add("size", &BlobShadow::size)
            .Add("maxHeight", &BlobShadow::maxHeight)
            .Add("color", &BlobShadow::color)
            .Add("groundMask", &BlobShadow::groundMask)
            .Add("material", &BlobShadow::material);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The disc, for tests; null before Awake.
    GameObject* Disc() const { return mDisc.Get(); }

private:
    void Place();

    Ref<GameObject> mDisc;
    MeshRenderer* mRenderer = nullptr;
};

} // namespace engine
