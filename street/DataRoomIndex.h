#pragma once

#include "engine/assets/FieldSet.h"

#include <string>
#include <vector>

// The list of every room template with its group, difficulty and tutorial level, loaded from the
// resource path "RoomIndex". The street generator fills its candidate pools from it.
struct DataRoomIndex {
    static constexpr const char* kTypeName = "DataRoomIndex";
    static constexpr const char* kResourcePath = "RoomIndex";

    struct Index {
        // Name of the room template.
        std::string asset;
        // Folder below "Rooms/", joined to asset with nothing in between ("Common/" + "C_D2_01").
        std::string path;
        // "Common", "World" + a world number, or "Tutorial".
        std::string group;
        // 1 (easiest) to 10 (hardest).
        int difficulty = 1;
        bool excludeFromChallenge = false;
        // Tutorial rooms: "object-part" ("1-2"); empty elsewhere.
        std::string tutorialLevel;
        // Not read by the game: the room's own floor gives the length used.
        float length = 0.0f;

        // "Rooms/" + path + asset.
        [[nodiscard]] std::string ResourcePath() const { return "Rooms/" + path + asset; }

        static void DeclareFields(engine::FieldSet<Index>& fields);
    };

    std::vector<Index> index;

    static void DeclareFields(engine::FieldSet<DataRoomIndex>& fields);
};
