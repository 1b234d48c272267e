/*
 * Moves an obstacle to and fro in fixed steps: the sign of vel holds the direction, and passing a
 * limit flips it and starts a wait. Start has to run first, since it copies velocity into vel.
 */
#include "run/MovingObstacle.h"

#include "engine/assets/FieldSet.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

void MovingObstacle::DeclareFields(engine::FieldSet<MovingObstacle>& fields) {
    fields.Add("startPos", &MovingObstacle::startPos)
        .Add("min", &MovingObstacle::min)
        .Add("max", &MovingObstacle::max)
        .Add("axis", &MovingObstacle::axis)
        .Add("velocity", &MovingObstacle::velocity)
        .Add("waitTime", &MovingObstacle::waitTime);
}

void MovingObstacle::Start() {
    vel = velocity;
    glm::vec3 position = GetTransform().LocalPosition();
    position[static_cast<int>(axis)] = startPos;
    GetTransform().SetLocalPosition(position);
}

void MovingObstacle::Pause() {
    pause = true;
    pauseDt = 0.0f;
}

void MovingObstacle::FixedUpdate() {
    const float step = GetWorld().GetTime().fixedDeltaTime();
    if (pause) {
        pauseDt += step;
        // The step that ends the wait moves nothing; travel resumes on the next one.
        if (pauseDt >= waitTime) pause = false;
        return;
    }
    engine::Transform& transform = GetTransform();
    glm::vec3 position = transform.LocalPosition();
    float& coordinate = position[static_cast<int>(axis)];
    coordinate += vel * step;
    transform.SetLocalPosition(position);
    // The sign test prevents a second flip: an obstacle waiting at 5.01 with max 5 now has a
    // negative vel, so only min counts.
    if ((vel < 0.0f && coordinate < min) || (vel > 0.0f && coordinate > max)) {
        vel = -vel;
        Pause();
    }
}
