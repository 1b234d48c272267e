#pragma once

class Room;

// The rival spawner's part of the restore after a continue. The spawner puts itself into `current`
// when it starts (and clears it when it goes); StreetStandIn serves until it exists.
class IRivalRestore {
public:
    virtual ~IRivalRestore() = default;
    // Releases the street monsters lying inside the room.
    virtual void ReleaseMonstersInside(Room& room) = 0;
    // Deactivates every rival runner that is still running.
    virtual void DeactivateRunningRivals() = 0;

    static inline IRivalRestore* current = nullptr;
};
