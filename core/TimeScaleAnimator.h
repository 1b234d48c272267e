#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"

// Lets an animation drive the game speed: whatever timescale holds is applied every frame.
class TimeScaleAnimator : public engine::Component {
public:
    float timescale = 1.0f;

    static void DeclareFields(engine::FieldSet<TimeScaleAnimator>& fields) {
        fields.Add("timescale", &TimeScaleAnimator::timescale);
    }

    void Update() override;
};
