#pragma once

#include <cstdint>

namespace engine {

// A weak reference to a tween of a TweenManager: a pool index plus the slot's generation. Once the
// tween has finished or been killed the handle simply stops matching, even if the slot is reused,
// so keeping an old handle and killing it later is harmless.
struct TweenHandle {
    uint32_t Index = 0;
    uint32_t Generation = 0;

    // Only says whether the handle was ever issued; ask TweenManager::IsActive whether it still runs.
    bool IsValid() const { return Generation != 0; }
    friend bool operator==(TweenHandle, TweenHandle) = default;
};

} // namespace engine
