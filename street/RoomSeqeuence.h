#pragma once

#include "street/RoomTemplate.h"

#include <vector>

// The planned rooms of a run, in order, with the distance each begins at.
class RoomSeqeuence {
public:
    struct Item {
        RoomTemplate room;
    };

    std::vector<Item> sequence;
    // Raised by one each time the runner enters another room.
    int current = 0;
    // Sum of the lengths of the rooms added so far.
    float totalLength = 0.0f;

    // Stamps the room with the distance it begins at, appends it and adds its length.
    void Add(RoomTemplate room) {
        room.distanceStart = totalLength;
        totalLength += room.length;
        sequence.push_back(Item{std::move(room)});
    }
    [[nodiscard]] const RoomTemplate& At(int index) const { return sequence[static_cast<std::size_t>(index)].room; }
    [[nodiscard]] int count() const { return static_cast<int>(sequence.size()); }
};
