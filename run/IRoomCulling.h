#pragma once

namespace engine {
class Transform;
}

// What room objects ask the street generator about the camera: how far behind the camera rig they
// may fall before they release themselves, and whether they are too far from it for their sounds,
// shakes and events to matter. The street generator implements it and puts itself into `current`
// when it starts (and clears it when it goes); scenes without a street use RoomCullingStandIn.
// With neither, nothing is culled behind the camera (the fall below the street still is).
class IRoomCulling {
public:
    virtual ~IRoomCulling() = default;
    // z of the camera rig that films the run.
    [[nodiscard]] virtual float CameraRigZ() const = 0;
    // How far behind the camera rig a room or room object may lie before it is released.
    [[nodiscard]] virtual float DrawDistanceBack() const = 0;
    // True for a transform more than 3 behind or 80 ahead of the camera rig.
    [[nodiscard]] virtual bool IsObjectCulled(const engine::Transform& transform) const = 0;

    static inline IRoomCulling* current = nullptr;
};
