/*
 * Binds the list and its entries to their names in the stored data, so renaming a string here
 * without changing the data breaks the match.
 */
#include "street/DataRoomIndex.h"

void DataRoomIndex::Index::DeclareFields(engine::FieldSet<Index>& fields) {
    fields.Add("asset", &Index::asset)
        .Add("path", &Index::path)
        .Add("group", &Index::group)
        .Add("difficulty", &Index::difficulty)
        .Add("excludeFromChallenge", &Index::excludeFromChallenge)
        .Add("tutorialLevel", &Index::tutorialLevel)
        .Add("length", &Index::length);
}

void DataRoomIndex::DeclareFields(engine::FieldSet<DataRoomIndex>& fields) { fields.Add("index", &DataRoomIndex::index); }
