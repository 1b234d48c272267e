#pragma once

// The runner's timed power-up, as the run state steers it at the end of a won run. The runner's
// power-up controller implements it and puts itself into `current` when it starts (and clears it
// when it goes); with none, there is no power-up to extend or stop.
class IRunPowerup {
public:
    virtual ~IRunPowerup() = default;
    // Extends a running power-up; nothing when none runs.
    virtual void ExtendTimeLeft(float seconds) = 0;
    virtual void StopPowerup() = 0;

    static inline IRunPowerup* current = nullptr;
};
