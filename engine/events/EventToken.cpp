#include "engine/events/EventToken.h"

#include <atomic>

namespace engine {

EventToken EventToken::Next() {
    // Atomic only so that events created on a loader thread cannot hand out the same id twice.
    static std::atomic<uint64_t> sLastId{0};
    return EventToken{sLastId.fetch_add(1, std::memory_order_relaxed) + 1};
}

} // namespace engine
