#pragma once

// The navigation surface rebuild after a room is laid or a restore. The navigation controller puts
// itself into `current` when it starts (and clears it when it goes); StreetStandIn serves until it
// exists. With none, nothing is rebuilt.
class INavMeshUpdater {
public:
    virtual ~INavMeshUpdater() = default;
    virtual void UpdateMesh() = 0;

    static inline INavMeshUpdater* current = nullptr;
};
