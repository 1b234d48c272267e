#pragma once

// What the street generator reads of the run's camera rig: its z (rooms and room objects behind it
// are released) and the return to play mode after a continue. Test scenes carry CameraRigStandIn,
// which puts itself into `current` when it wakes (and clears it when it goes). With none, the
// generator reads the run's CameraFollow, and without that the runner's z stands in for the rig's.
class ICameraRig {
public:
    virtual ~ICameraRig() = default;
    [[nodiscard]] virtual float CameraRigZ() const = 0;
    virtual void SetPlayCam() = 0;

    static inline ICameraRig* current = nullptr;
};
