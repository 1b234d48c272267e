/*
 * Takes the seed slot only if it is empty on waking, so it does not displace a challenge already
 * there. The seed is hashed on each call, so it follows changes to seedText.
 */
#include "street/DailyChallengeStandIn.h"

#include "core/TextHash.h"

void DailyChallengeStandIn::DeclareFields(engine::FieldSet<DailyChallengeStandIn>& fields) {
    fields.Add("seedText", &DailyChallengeStandIn::seedText).Add("hasActiveLetterTask", &DailyChallengeStandIn::hasActiveLetterTask);
}

void DailyChallengeStandIn::Awake() {
    if (IDailyChallengeSeed::current == nullptr) IDailyChallengeSeed::current = this;
}

void DailyChallengeStandIn::OnDestroy() {
    if (IDailyChallengeSeed::current == this) IDailyChallengeSeed::current = nullptr;
}

int32_t DailyChallengeStandIn::GetSeed() const { return TextHash::Of(seedText); }
