/*
 * Ties the field names of a level environment asset to the members they fill, in one list for the
 * environment and one for the road and sky looks nested in it. The elements of roadMaterials are
 * of the nested type, so their fields are described by its own list. Both lists use the names
 * roadMaterial and skyColor, each for the member of its own type.
 */
#include "data/DataLevelEnv.h"

// In balloonSetId, 0 is an ordinary id that leads to "Balloons0"; absence is the member's starting
// value, -1.
void DataLevelEnv::RoadSkyMaterial::DeclareFields(engine::FieldSet<RoadSkyMaterial>& fields) {
    fields.Add("roadMaterial", &RoadSkyMaterial::roadMaterial)
        .Add("skyColor", &RoadSkyMaterial::skyColor)
        .Add("balloonSetId", &RoadSkyMaterial::balloonSetId);
}

// A new member needs an entry here as well, or the asset has no way to set it. The names
// roadMaterial and roadMaterials differ by one letter but not in kind: the first is a single
// material, the second a list of looks.
void DataLevelEnv::DeclareFields(engine::FieldSet<DataLevelEnv>& fields) {
    fields.Add("buildings", &DataLevelEnv::buildings)
        .Add("props", &DataLevelEnv::props)
        .Add("groundTerrain", &DataLevelEnv::groundTerrain)
        .Add("roadMaterial", &DataLevelEnv::roadMaterial)
        .Add("sidewalkMaterial", &DataLevelEnv::sidewalkMaterial)
        .Add("roadMaterials", &DataLevelEnv::roadMaterials)
        .Add("skyWorld", &DataLevelEnv::skyWorld)
        .Add("curveStrengthX", &DataLevelEnv::curveStrengthX)
        .Add("curveStrengthY", &DataLevelEnv::curveStrengthY)
        .Add("curveAnimateX", &DataLevelEnv::curveAnimateX)
        .Add("curveAnimateY", &DataLevelEnv::curveAnimateY)
        .Add("hasPoisonBubbles", &DataLevelEnv::hasPoisonBubbles)
        .Add("hasHoleBase", &DataLevelEnv::hasHoleBase)
        .Add("clipSidePropsEnabled", &DataLevelEnv::clipSidePropsEnabled)
        .Add("sky", &DataLevelEnv::sky)
        .Add("fogColor", &DataLevelEnv::fogColor)
        .Add("fogStartDistance", &DataLevelEnv::fogStartDistance)
        .Add("fogEndDistance", &DataLevelEnv::fogEndDistance)
        .Add("skyColor", &DataLevelEnv::skyColor)
        .Add("progressGroundMaterial", &DataLevelEnv::progressGroundMaterial)
        .Add("progressBackgroundBuildings", &DataLevelEnv::progressBackgroundBuildings)
        .Add("progressFogColor", &DataLevelEnv::progressFogColor)
        .Add("progressFogStartDistance", &DataLevelEnv::progressFogStartDistance)
        .Add("progressFogEndDistance", &DataLevelEnv::progressFogEndDistance)
        .Add("boxModel", &DataLevelEnv::boxModel)
        .Add("barrierModel", &DataLevelEnv::barrierModel)
        .Add("ballModel", &DataLevelEnv::ballModel)
        .Add("rampModelStart", &DataLevelEnv::rampModelStart)
        .Add("rampModelStraight", &DataLevelEnv::rampModelStraight)
        .Add("rampModelEnd", &DataLevelEnv::rampModelEnd)
        .Add("hasClouds", &DataLevelEnv::hasClouds)
        .Add("hasFogPlane", &DataLevelEnv::hasFogPlane)
        .Add("hasBalloons", &DataLevelEnv::hasBalloons)
        .Add("skyMaterial", &DataLevelEnv::skyMaterial);
}
