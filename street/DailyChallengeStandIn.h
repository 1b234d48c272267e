#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "street/IDailyChallengeSeed.h"

#include <string>

// Stands in for the daily challenge until it exists: the seed is the text hash of seedText, the
// "yyyyMMdd" date text the challenge stores on each refresh.
class DailyChallengeStandIn : public engine::Component, public IDailyChallengeSeed {
public:
    std::string seedText = "20260301";
    bool active = false;
    bool hasActiveLetterTask = false;

    static void DeclareFields(engine::FieldSet<DailyChallengeStandIn>& fields);

    void Awake() override;
    void OnDestroy() override;

    void SetActive(bool value) override { active = value; }
    [[nodiscard]] int32_t GetSeed() const override;
    [[nodiscard]] bool HasActiveLetterTask() const override { return hasActiveLetterTask; }
};
