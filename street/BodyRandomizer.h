#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

#include <vector>

namespace engine {
class GameObject;
template <class T> class FieldSet;
} // namespace engine

// Shows one of a room object's alternative models, drawn two frames after it first starts (all are
// hidden until then). Without models it shows none.
class BodyRandomizer : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> models;
    bool useSeedIfDefined = true;

    static void DeclareFields(engine::FieldSet<BodyRandomizer>& fields);

    void Awake() override;
    void Start() override;
    // Hides every model and shows one drawn at random.
    void ReRandomize();

private:
    void HideAll();
    engine::Routine ShowLater();
};
