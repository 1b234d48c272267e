/*
 * Spins each of the roller's models about its y axis by an angle scaled to frame time, and skips
 * the turn in frames where BaseUpdate returns true.
 */
#include "run/RollSpikes.h"

#include "engine/assets/FieldSet.h"
#include "engine/components/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

void RollSpikes::DeclareFields(engine::FieldSet<RollSpikes>& fields) {
    fields.Add("models", &RollSpikes::models)
        .Add("rotationLeft", &RollSpikes::rotationLeft)
        .Add("body", &RollSpikes::body)
        .Add("particlesDestroy", &RollSpikes::particlesDestroy);
}

void RollSpikes::Update() {
    if (BaseUpdate()) return;
    // A frame of 0.02 s gives 360 / 6 * 0.02 = 1.2 degrees, positive with rotationLeft and
    // negative without.
    const float degrees = (rotationLeft ? 360.0f : -360.0f) / kTurnSeconds * GetTime().deltaTime();
    for (engine::Ref<engine::GameObject>& model : models) {
        if (model) model->GetTransform().Rotate({0.0f, degrees, 0.0f});
    }
}

void RollSpikes::DoDestroy() { GetWorld().Destroy(GetGameObject()); }
