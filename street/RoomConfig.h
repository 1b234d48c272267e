#pragma once

#include "street/DataRoomIndex.h"

// One candidate of a selection pool: its index entry and how many more draws it sits out.
class RoomConfig {
public:
    RoomConfig() = default;
    explicit RoomConfig(const DataRoomIndex::Index& entry) : data(entry) {}

    DataRoomIndex::Index data;
    // The candidate may be drawn only while this is <= 0.
    int ignoreCount = 0;
};
