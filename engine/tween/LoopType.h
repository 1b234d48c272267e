#pragma once

#include <cstdint>

namespace engine {

// How a looping tween starts its next loop.
enum class LoopType : uint8_t {
    Restart,     // jump back to the start value and play again
    Yoyo,        // play forward, then backward: one loop is the round trip (two durations)
    Incremental, // play again from where the last loop ended, so each loop adds the change once more
};

} // namespace engine
