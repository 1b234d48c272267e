#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/DataCollectibleDef.h"
#include "data/DataCollectibleIndex.h"
#include "data/DataWorld.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

class PlayerData;

// One world's progress: lock, objects owned, the part being painted and its paint target. Made by
// BuildingManager, one scene object per world under it. Holds no progress of its own: every read
// and write goes to the player's data under the world's keys.
class CityEngine : public engine::Component {
public:
    enum class State { Locked = 0, Progress = 1 };
    using CityEvent = engine::Event<CityEngine&>;

    // An object of a city was completed.
    static inline CityEvent OnUpgrade;
    // A city was unlocked.
    static inline CityEvent OnUnlock;

    DataWorld data;
    DataCollectibleIndex collectibleIndex;
    // Cached from the store by Init and Unlock.
    State state = State::Locked;

    // A scene object "C_W" + world under parent with the component, initialised. index must be
    // loaded (DataCollectibleIndex::Load) and hold at least one object.
    static CityEngine* Create(const DataWorld& world, const DataCollectibleIndex& index, engine::Transform& parent);

    // Clears the progression-halt flag of older data (restarting a capped world at part 1), then
    // reads the lock state.
    void Init();

    [[nodiscard]] int world() const { return data.world; }
    [[nodiscard]] bool isChallenge() const { return data.isChallenge(); }
    [[nodiscard]] int unlockPriceTickets() const { return data.unlockPriceTickets; }
    [[nodiscard]] const engine::AssetRef<void>& photoSprite() const { return data.photoSprite; }
    [[nodiscard]] bool isUnlocked() const { return state == State::Progress; }

    [[nodiscard]] int GetObjectsOwned() const;
    // The part of the current object to paint next, from 1.
    [[nodiscard]] int GetProgress() const;
    void SetObjectProgress(int part);
    // Objects owned + 1, at most 100.
    [[nodiscard]] int GetWorldLevel() const;
    [[nodiscard]] int GetObjectIndex() const;
    // Position of the current object in the world's list (the list repeats once all are owned).
    [[nodiscard]] int GetObjectNumber() const;
    [[nodiscard]] int GetMaxObjects() const;
    // Full passes through the list + 1.
    [[nodiscard]] int GetRound() const;
    // The current object's definition; nothing when it cannot be loaded (logged).
    [[nodiscard]] std::optional<DataCollectibleDef> GetCurrentObject() const;
    [[nodiscard]] std::string GetCurrentObjectId() const;
    [[nodiscard]] bool IsCurrentObject(std::string_view id) const;
    [[nodiscard]] bool CanUnlock(int objectsPainted) const;
    void Unlock();
    // The current object is done: back to part 1 of the next object; raises OnUpgrade.
    void IncreaseCityLevel();

    // Paint needed to complete the given part of the current object: a fixed target of the world
    // when one matches, the daily challenge's rule in the challenge world, else the formula over
    // the remote "paint_target", "paint_target_multiplier" and "paint_target_increment".
    [[nodiscard]] int GetPaintTarget(int part) const;
    [[nodiscard]] float GetPaintTargetMultiplier() const;
    [[nodiscard]] int GetRunnersPerRoom() const { return data.maxRunnersPerRoom; }
    // Doubled in world 1 until the daily bonus opens, so the first objects play easier.
    [[nodiscard]] int GetRoomDifficultyIncreaseDistance() const;

    // The challenge's target while the daily challenge has not put in its own: the monuments'
    // default base 10000 and exponent 1, rounded to a multiple of 1000.
    [[nodiscard]] static int DefaultChallengePaintTarget(int monumentsOwned);

private:
    [[nodiscard]] static PlayerData* Store();
    // A negative stored count reads as 0, with one warning per count and city.
    [[nodiscard]] int NotNegative(int stored, std::string_view what, bool& warned) const;

    mutable bool mWarnedOwned = false;
    mutable bool mWarnedPart = false;
};
