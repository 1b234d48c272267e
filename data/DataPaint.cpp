/*
 * Registers by name the paint fields that come from data; id and colorUI are derived later.
 */
#include "data/DataPaint.h"

void DataPaint::DeclareFields(engine::FieldSet<DataPaint>& fields) {
    fields.Add("material", &DataPaint::material)
        .Add("materialEnemy", &DataPaint::materialEnemy)
        .Add("sprite", &DataPaint::sprite)
        .Add("color", &DataPaint::color)
        .Add("invertColor", &DataPaint::invertColor);
}
