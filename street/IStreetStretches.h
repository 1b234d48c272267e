#pragma once

class RoomGenerator;

// The power-up and bonus stretches as the street generator calls them: the rooms cleared ahead of
// a running power-up, the bonus coin cache and the bonus routine. Their service puts itself into
// `current` when it starts (and clears it when it goes); StreetStandIn serves until it exists.
// With none, these calls are simply not made.
class IStreetStretches {
public:
    virtual ~IStreetStretches() = default;
    // Pre-creates the coin groups of the bonus stretch.
    virtual void CreateBonusCoins(RoomGenerator& generator) = 0;
    // A room has just been placed: the stretch cleared for a running power-up reaches the rooms
    // ahead.
    virtual void ClearRoomsAhead(RoomGenerator& generator) = 0;
    virtual void HandlePowerupActivate(RoomGenerator& generator, bool active) = 0;
    // The run entered the bonus stretch: laying stops and the road is cleared.
    virtual void StartBonusStretch(RoomGenerator& generator) = 0;

    static inline IStreetStretches* current = nullptr;
};
