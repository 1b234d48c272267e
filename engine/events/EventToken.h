#pragma once

#include <cstdint>

namespace engine {

// Names one subscription to an Event made with a std::function, so it can be removed later.
// Ids come from one process-wide counter, so a token never matches a subscription of another event.
struct EventToken {
    uint64_t Id = 0;

    bool IsValid() const { return Id != 0; }
    friend bool operator==(EventToken, EventToken) = default;

    // A fresh, never-repeating token.
    [[nodiscard]] static EventToken Next();
};

} // namespace engine
