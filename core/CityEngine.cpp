/*
 * Answers questions about one world by combining its fixed record and object list with the counts
 * held in PlayerData. Create() stores the record and list and then runs Init(), which tidies the
 * older halt flag and caches the lock state. Nearly everything else derives from the number of
 * objects owned: the current object, the round, the level and the paint target. Changes are
 * written to PlayerData first and then announced through the static events, which pass the city
 * concerned. Without PlayerData the getters fall back to fixed values.
 */
#include "core/CityEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/IChallengePaintTarget.h"
#include "core/IEconomyAnalytics.h"
#include "core/IntText.h"
#include "core/NumberExtensionMethods.h"
#include "core/ObjectProgress.h"
#include "core/PlayerData.h"
#include "core/RemoteConfig.h"
#include "data/DataGameConfig.h"
#include "engine/assets/Resources.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

// Also limits which fixed paint targets can match: from 99 objects owned onwards, every object
// counts as level 100.
constexpr int kMaxWorldLevel = 100;
constexpr int kChallengeTargetBase = 10000;
constexpr float kChallengeTargetExp = 1.0f;

// Round to nearest, an exact half to the even integer, as the targets were tuned with. Stored data
// can be anything, so the result is kept inside int's range.
int RoundHalfEven(float value) {
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const float rounded = std::nearbyint(value);
    // Written as a negated comparison so that NaN, which fails every comparison, ends up here too
    // instead of reaching the cast, where it would be undefined behaviour.
    if (!(rounded > -2147483648.0f)) {
        return std::numeric_limits<int>::min();
    }
    // The largest int has no exact float; 2147483648 is the first float beyond the range, hence
    // the inclusive test.
    if (rounded >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(rounded);
}

}  // namespace

CityEngine* CityEngine::Create(const DataWorld& world, const DataCollectibleIndex& index, engine::Transform& parent) {
    engine::GameObject& object =
        parent.GetGameObject().GetWorld().CreateObject("C_W" + std::to_string(world.world), &parent);
    CityEngine* city = object.AddComponent<CityEngine>();
    city->data = world;
    city->collectibleIndex = index;
    // Must follow the two assignments, because Init() finds the player's entries through
    // data.world.
    city->Init();
    return city;
}

PlayerData* CityEngine::Store() { return PlayerData::instance; }

void CityEngine::Init() {
    PlayerData* store = Store();
    if (store == nullptr) {
        engine::LogError("CityEngine : no PlayerData; the world stays locked");
        state = State::Locked;
        return;
    }
    const int worldNumber = data.world;
    // Only a world that has reached the cap is put back to part 1; one below it keeps its part and
    // just loses the flag. Once the flag is cleared, GetObjectIndex() follows the owned count
    // again.
    if (store->GetWorldProgressionHalt(worldNumber)) {
        if (store->GetWorldObjectsOwned(worldNumber) >= DataGameConfig::instance().maxObjectsPerWorld) {
            engine::LogWarning("Fix progression cap and return to normal progress");
            store->SetWorldObjectProgress(worldNumber, 1);
        }
        store->SetWorldProgressionHalt(worldNumber, false);
    }
    state = store->GetWorldLocked(worldNumber) ? State::Locked : State::Progress;
}

int CityEngine::GetObjectsOwned() const {
    const PlayerData* store = Store();
    return store != nullptr ? NotNegative(store->GetWorldObjectsOwned(data.world), "objects owned", mWarnedOwned) : 0;
}

int CityEngine::GetProgress() const {
    const PlayerData* store = Store();
    return store != nullptr ? NotNegative(store->GetWorldObjectProgress(data.world), "part", mWarnedPart) : 1;
}

// The warned flag is passed by reference so that each count has its own. These getters are called
// repeatedly, and the log would otherwise gain a line at each read.
int CityEngine::NotNegative(int stored, std::string_view what, bool& warned) const {
    if (stored >= 0) return stored;
    if (!warned) {
        engine::LogWarningF("CityEngine : world {0} has a stored {1} count of {2}; read as 0", data.world, what, stored);
        warned = true;
    }
    return 0;
}

void CityEngine::SetObjectProgress(int part) {
    if (PlayerData* store = Store()) {
        store->SetWorldObjectProgress(data.world, part);
    }
}

int CityEngine::GetWorldLevel() const { return std::min(engine::Mathf::SaturatingAdd(GetObjectsOwned(), 1), kMaxWorldLevel); }

int CityEngine::GetObjectIndex() const {
    const PlayerData* store = Store();
    // While the halt flag is set, the world stays on the last object under the cap, whatever the
    // owned count says.
    if (store != nullptr && store->GetWorldProgressionHalt(data.world)) {
        return DataGameConfig::instance().maxObjectsPerWorld - 1;
    }
    return GetObjectsOwned();
}

int CityEngine::GetObjectNumber() const {
    const int count = collectibleIndex.count;
    if (count <= 0) {
        return 0;
    }
    // The index never goes negative in play; keep the number in range if stored data says otherwise.
    const int number = GetObjectIndex() % count;
    // In C++ the remainder takes the sign of the dividend, so index -1 with 5 objects gives -1 and
    // is moved to 4. An index of 12 gives 2.
    return number < 0 ? number + count : number;
}

int CityEngine::GetMaxObjects() const { return collectibleIndex.count; }

int CityEngine::GetRound() const {
    const int count = collectibleIndex.count;
    // With 5 objects, 0 to 4 owned is round 1, 5 owned is round 2 and 12 owned is round 3.
    return count > 0 ? GetObjectsOwned() / count + 1 : 1;
}

std::optional<DataCollectibleDef> CityEngine::GetCurrentObject() const {
    if (collectibleIndex.collectibles.empty()) {
        return std::nullopt;
    }
    engine::Resources* resources = GetWorld().Service<engine::Resources>();
    if (resources == nullptr) {
        engine::LogError("CityEngine : no resources to load the current object from");
        return std::nullopt;
    }
    // GetObjectNumber() stays below collectibleIndex.count, so the list must hold at least count
    // entries.
    const auto& entry = collectibleIndex.collectibles[static_cast<std::size_t>(GetObjectNumber())];
    return DataCollectibleDef::Load(*resources, data.world, entry.objectName);
}

std::string CityEngine::GetCurrentObjectId() const {
    if (collectibleIndex.collectibles.empty()) {
        return {};
    }
    return collectibleIndex.collectibles[static_cast<std::size_t>(GetObjectNumber())].id;
}

bool CityEngine::IsCurrentObject(std::string_view id) const { return id == GetCurrentObjectId(); }

bool CityEngine::CanUnlock(int objectsPainted) const { return objectsPainted >= data.unlockObjects; }

void CityEngine::Unlock() {
    if (PlayerData* store = Store()) {
        store->SetWorldLocked(data.world, false);
        // Read back from the store rather than assumed, so the cached state matches what the store
        // reports. It is set before OnUnlock, so handlers already see the new state.
        state = store->GetWorldLocked(data.world) ? State::Locked : State::Progress;
    }
    OnUnlock.Raise(*this);
    IEconomyAnalytics::Get().LogWorldUnlocked(data.world);
}

void CityEngine::IncreaseCityLevel() {
    PlayerData* store = Store();
    if (store == nullptr) {
        engine::LogError("CityEngine : no PlayerData; the object cannot be completed");
        return;
    }
    // The new total is worked out once, so the store and the analytics get the same number.
    const int owned = engine::Mathf::SaturatingAdd(GetObjectsOwned(), 1);
    store->SetWorldObjectCompleted(data.world, owned);
    IEconomyAnalytics::Get().LogObjectCompleted(data.world, owned);
    OnUpgrade.Raise(*this);
}

int CityEngine::GetPaintTarget(int part) const {
    const int owned = GetObjectsOwned();
    const int level = std::min(engine::Mathf::SaturatingAdd(owned, 1), kMaxWorldLevel);
    const auto& custom = data.customPaintTargetsFirstObject;
    // Challenge entries name a level only, so the part plays no role in this branch. An entry
    // whose level is not a number is skipped, and the first match wins.
    if (isChallenge()) {
        for (const DataWorld::CustomPaintTarget& entry : custom) {
            const auto entryLevel = IntText::TryParse(entry.level);
            if (entryLevel && *entryLevel == level) {
                return entry.paintTarget;
            }
        }
        if (const IChallengePaintTarget* challenge = IChallengePaintTarget::current) {
            // The rule gets the real owned count, not the level capped at 100, so targets can go
            // on rising past that level.
            return challenge->GetPaintTarget(owned);
        }
        return DefaultChallengePaintTarget(owned);
    }
    // City entries must match level and part together; the first match is returned as it stands,
    // without rounding.
    const ObjectProgress wanted{level, part};
    for (const DataWorld::CustomPaintTarget& entry : custom) {
        if (ObjectProgress::Parse(entry.level).IsEqual(wanted)) {
            return entry.paintTarget;
        }
    }
    const int base = RemoteConfig::GetRemoteConfigValueInt(RemoteConfig::kPaintTarget);
    const float multiplier = GetPaintTargetMultiplier();
    // With 4 objects owned, a remote multiplier of 0.25 and a base of 100, the factor is 2 and the
    // amount 200.
    int amount = RoundHalfEven(multiplier * static_cast<float>(base));
    if (part > 1) {
        // Part 1 gets no increment; part 3 with an increment of 20 gets 40. The sum is done in 64
        // bits and clamped, since remote values and the part number could overflow an int.
        const int64_t increment = static_cast<int64_t>(RemoteConfig::GetRemoteConfigValueInt(
                                      RemoteConfig::kPaintTargetIncrement)) *
                                  (static_cast<int64_t>(part) - 1);
        const int64_t total = NumberExtensionMethods::RoundToNextTen(amount) + increment;
        amount = static_cast<int>(std::clamp<int64_t>(total, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    }
    return NumberExtensionMethods::RoundToNextTen(amount);
}

// Grows linearly with the objects owned. With none owned it is exactly 1, so the first object uses
// the base target unchanged.
float CityEngine::GetPaintTargetMultiplier() const {
    return static_cast<float>(GetObjectsOwned()) *
               RemoteConfig::GetRemoteConfigValueFloat(RemoteConfig::kPaintTargetMultiplier) +
           1.0f;
}

int CityEngine::GetRoomDifficultyIncreaseDistance() const {
    const int distance = data.roomDifficultyIncreaseDistance;
    if (data.world == 1 && GetObjectsOwned() < DataGameConfig::instance().dailyBonusOpensAfterObject) {
        // A distance of 3 becomes 6; the saturating add guards against a very large configured
        // value.
        return engine::Mathf::SaturatingAdd(distance, distance);
    }
    return distance;
}

int CityEngine::DefaultChallengePaintTarget(int monumentsOwned) {
    // With an exponent of 1 this is linear: 0 owned gives 10000 and 2 owned gives 30000.
    const float target =
        std::pow(static_cast<float>(engine::Mathf::SaturatingAdd(monumentsOwned, 1)), kChallengeTargetExp) *
        static_cast<float>(kChallengeTargetBase);
    return NumberExtensionMethods::RoundDigits(RoundHalfEven(target), 1000);
}
