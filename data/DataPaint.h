#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Color.h"
#include "engine/assets/FieldSet.h"

namespace engine {
struct Material;
}

// One paint colour: what painted things, rival runners of that colour and its icon look like.
// One record per colour in "Paints". Its id is the text hash of the asset's name, so asset names
// must never change between versions (ids are stored in the player's data).
struct DataPaint {
    static constexpr const char* kTypeName = "DataPaint";
    static constexpr const char* kFolder = "Paints";

    engine::AssetRef<engine::Material> material;
    engine::AssetRef<engine::Material> materialEnemy;
    // A sprite resource.
    engine::AssetRef<void> sprite;
    // The colour of `material`.
    engine::Color color;
    bool invertColor = false;

    // Derived when the paint store loads the colour, not read from the file: the hash of the asset
    // name, and `color` brightened for the interface.
    int id = 0;
    engine::Color colorUI;

    static void DeclareFields(engine::FieldSet<DataPaint>& fields);
};
