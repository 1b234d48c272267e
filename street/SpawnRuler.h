#pragma once

#include "engine/scene/Component.h"
#include "run/IBigCoinRule.h"

namespace engine {
template <class T> class FieldSet;
}

// The big-coin rule of the run: a big coin without a fixed placement shows with bigCoinProbability
// (drawn on the power-up and big-coin stream), and never right after one that showed.
class SpawnRuler : public engine::Component, public IBigCoinRule {
public:
    static constexpr int kBigCoinKey = 3;

    float bigCoinProbability = 0.5f;
    bool ignoreNextBigCoin = false;

    static inline SpawnRuler* instance = nullptr;

    static void DeclareFields(engine::FieldSet<SpawnRuler>& fields);

    void Start() override;
    void OnDestroy() override;

    // No when there is no ruler.
    [[nodiscard]] static bool QuerySpawnBigCoin();
    [[nodiscard]] bool QueryBigCoin() override;
};
