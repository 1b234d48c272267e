#pragma once

#include "run/KickableObject.h"

// A kickable gate piece that raises the paint multiplier the first time the runner touches it.
class KickableMultiplier : public KickableObject {
public:
    engine::Ref<engine::AudioSource> sfxMultiplier;
    bool hit = false;

    static void DeclareFields(engine::FieldSet<KickableMultiplier>& fields);

    void OnCollisionEnter(const engine::Collision& collision) override;
};
