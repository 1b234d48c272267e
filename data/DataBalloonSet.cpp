/*
 * Binds the asset's field names to the members they fill.
 */
#include "data/DataBalloonSet.h"

void DataBalloonSet::DeclareFields(engine::FieldSet<DataBalloonSet>& fields) {
    fields.Add("balloons", &DataBalloonSet::balloons).Add("fillRate", &DataBalloonSet::fillRate);
}
