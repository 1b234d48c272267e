/*
 * Decides by a random draw whether a big coin shows, refusing the query right after a yes. Start
 * publishes the component in two static pointers, and OnDestroy clears each only if it still
 * points here.
 */
#include "street/SpawnRuler.h"

#include "core/MyRandom.h"
#include "engine/assets/FieldSet.h"

void SpawnRuler::DeclareFields(engine::FieldSet<SpawnRuler>& fields) {
    fields.Add("bigCoinProbability", &SpawnRuler::bigCoinProbability).Add("ignoreNextBigCoin", &SpawnRuler::ignoreNextBigCoin);
}

void SpawnRuler::Start() {
    instance = this;
    IBigCoinRule::current = this;
}

void SpawnRuler::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (IBigCoinRule::current == this) IBigCoinRule::current = nullptr;
}

bool SpawnRuler::QuerySpawnBigCoin() { return instance != nullptr && instance->QueryBigCoin(); }

bool SpawnRuler::QueryBigCoin() {
    bool answer = false;
    // A refused query makes no draw.
    if (!ignoreNextBigCoin) answer = MyRandom::Range(0.0f, 1.0f, kBigCoinKey) <= bigCoinProbability;
    ignoreNextBigCoin = answer;
    return answer;
}
