/*
 * Holds a scene's fog and ambient light as plain fields with defaults, lists them by name in a
 * field set, and leaves it to OnEnable to hand them to the render system.
 */
#pragma once

#include "engine/assets/Color.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"

namespace engine {

// Applies a scene's fog and ambient light when the scene's object is enabled.
class SceneRenderSettings : public Component {
public:
    static constexpr const char* kTypeName = "SceneRenderSettings";

    // When this is false the fog colour and distances are still copied to the render settings.
    bool fog = false;
    Color fogColor{0.8f, 0.85f, 0.9f, 1.0f};
    float fogStartDistance = 20.0f;
    float fogEndDistance = 120.0f;
    Color ambientLight{0.45f, 0.45f, 0.5f, 1.0f};

    static void DeclareFields(FieldSet<SceneRenderSettings>& f) {
        f.Add("fog", &SceneRenderSettings::fog)
            .Add("fogColor", &SceneRenderSettings::fogColor)
            .Add("fogStartDistance", &SceneRenderSettings::fogStartDistance)
            .Add("fogEndDistance", &SceneRenderSettings::fogEndDistance)
            .Add("ambientLight", &SceneRenderSettings::ambientLight);
    }

    void OnEnable() override;
};

} // namespace engine
