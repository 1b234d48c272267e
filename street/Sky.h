#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class MeshRenderer;
}

// The run's sky mesh, replaced by the current city's own sky model (or removed when it has none)
// when the run scene starts.
class Sky : public engine::Component {
public:
    static constexpr const char* kLogUpdate = "Update skybox";

    engine::Ref<engine::MeshRenderer> mesh;

    static void DeclareFields(engine::FieldSet<Sky>& fields);

    void Start() override;
};
