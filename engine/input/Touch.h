#pragma once

#include <glm/vec2.hpp>

namespace engine {

// Where a finger is in its life. A finger shows Began for exactly one frame and Ended or Canceled
// for exactly one frame; in between it is Moved in frames where it moved and Stationary otherwise.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as seen during one frame (also inside that frame's fixed steps).
struct Touch {
    int FingerId = 0;
    TouchPhase Phase = TouchPhase::Began;
    // Pixels, origin at the bottom left of the screen, y up.
    glm::vec2 Position{0.0f, 0.0f};
    // Movement since the finger's previous frame; zero on Began and Stationary.
    glm::vec2 DeltaPosition{0.0f, 0.0f};
    // Seconds of real time since the finger last changed (went down or moved) before this frame's
    // report; 0 on Began.
    float DeltaTime = 0.0f;
};

} // namespace engine
