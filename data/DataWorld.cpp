/*
 * Binds text keys to the data members of DataWorld and of the entries in its paint target list.
 * Each Add pairs one key with a pointer to member, and the chain works on a single field set. A
 * new member is not registered until it gets its own Add here.
 */
#include "data/DataWorld.h"

void DataWorld::CustomPaintTarget::DeclareFields(engine::FieldSet<CustomPaintTarget>& fields) {
    fields.Add("level", &CustomPaintTarget::level).Add("paintTarget", &CustomPaintTarget::paintTarget);
}

void DataWorld::DeclareFields(engine::FieldSet<DataWorld>& fields) {
    fields.Add("world", &DataWorld::world)
        .Add("worldName", &DataWorld::worldName)
        .Add("unlockPriceTickets", &DataWorld::unlockPriceTickets)
        .Add("unlockObjects", &DataWorld::unlockObjects)
        .Add("roomDifficultyIncreaseDistance", &DataWorld::roomDifficultyIncreaseDistance)
        .Add("maxRunnersPerRoom", &DataWorld::maxRunnersPerRoom)
        .Add("environmentId", &DataWorld::environmentId)
        .Add("photoSprite", &DataWorld::photoSprite)
        .Add("collectionPanelBackgroundMaterial", &DataWorld::collectionPanelBackgroundMaterial)
        .Add("collectionHeaderSprite", &DataWorld::collectionHeaderSprite)
        .Add("customPaintTargetsFirstObject", &DataWorld::customPaintTargetsFirstObject);
}
