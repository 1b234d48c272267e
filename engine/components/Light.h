#pragma once

#include "engine/assets/Color.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderSystem;

// The directional light of the scene: it shines along its object's forward axis.
class Light : public Component {
public:
    static constexpr const char* kTypeName = "Light";

    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 1.0f;

    static void DeclareFields(FieldSet<Light>& f) {
        f.Add("color", &Light::color).Add("intensity", &Light::intensity);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    RenderSystem* mSystem = nullptr;
};

} // namespace engine
