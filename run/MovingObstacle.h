#pragma once

#include "run/BaseObject.h"
#include "run/MoveAxis.h"

namespace engine {
template <class T> class FieldSet;
}

// An obstacle that slides to and fro along one local axis between min and max, waiting at each
// end; it moves in physics steps and releases itself once passed.
class MovingObstacle : public BaseObject {
public:
    float startPos = 0.0f;
    float min = -5.0f;
    float max = 5.0f;
    MoveAxis axis = MoveAxis::X;
    // Metres per second along the axis.
    float velocity = 0.3f;
    float waitTime = 3.0f;

    float vel = 0.0f;
    bool pause = false;
    float pauseDt = 0.0f;

    static void DeclareFields(engine::FieldSet<MovingObstacle>& fields);

    void Start() override;
    void FixedUpdate() override;
    void Update() override { (void)BaseUpdate(); }

    // Starts a wait where it stands.
    void Pause();
};
