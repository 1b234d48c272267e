#pragma once

#include <string_view>

// The developer overlay as the street generator uses it: whether this is a development build, and
// the debug text the room timings go to. The overlay puts itself into `current` when it starts (and
// clears it when it goes); StreetStandIn serves until it exists. With none, it is a release build.
class IDeveloperOverlay {
public:
    virtual ~IDeveloperOverlay() = default;
    [[nodiscard]] virtual bool isDebug() const = 0;
    virtual void SetDebugText(std::string_view text) = 0;

    static inline IDeveloperOverlay* current = nullptr;
};
