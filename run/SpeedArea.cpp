/*
 * Declares the area's three settings by name; no trigger or update code is added.
 */
#include "run/SpeedArea.h"

#include "engine/assets/FieldSet.h"

void SpeedArea::DeclareFields(engine::FieldSet<SpeedArea>& fields) {
    fields.Add("speedMultiplier", &SpeedArea::speedMultiplier)
        .Add("snapshotInside", &SpeedArea::snapshotInside)
        .Add("snapshotOutside", &SpeedArea::snapshotOutside);
}
