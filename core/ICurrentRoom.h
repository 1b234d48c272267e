#pragma once

#include <string>

// Names the street room the runner is in, for the end-of-run telemetry. The street generator
// implements it and puts itself into `current` when it starts (and clears it when it goes); with
// none, the room's name is the empty text.
class ICurrentRoom {
public:
    virtual ~ICurrentRoom() = default;
    // The empty text while the runner is in no room.
    [[nodiscard]] virtual std::string GetCurrentRoomName() const = 0;

    static inline ICurrentRoom* current = nullptr;
};
