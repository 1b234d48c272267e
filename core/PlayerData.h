#pragma once

#include "core/Singleton.h"
#include "engine/events/Event.h"
#include "engine/time/DateTime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PrefsStore;
}

// Typed accessors over the preferences store under the game's fixed keys, the data-version check
// with its reset and migration, and the class-wide events of a few values. Lives first in "Master".
// Holds no state: every getter reads the store, every setter writes it and flushes at once, so a
// write that has returned survives a kill. The one exception is ResetProgress, which the version
// check commits together with the version number.
//
// The version check runs when the manager is created (Awake), so it is done before any other
// object of the scene awakes, enables or starts and before anything subscribes to OnResetProgress.
class PlayerData : public Singleton<PlayerData> {
public:
    using ResetProgressDelegate = engine::Event<>;
    using UnlockItem = engine::Event<const std::string&>;

    static constexpr int version = 29;
    static constexpr int EULA_ACCEPT = 1;
    // Development switch: the wallet starts with 5000 coins.
    static inline bool testMode = false;

    static inline ResetProgressDelegate OnResetProgress;
    static inline UnlockItem OnUnlockHeroItem;
    static inline ResetProgressDelegate OnUpdateNewGroup;
    // The tutorial flag's key without its "TU" prefix.
    static inline UnlockItem OnUpdateTutorial;
    static inline ResetProgressDelegate OnShieldUpdated;

    PlayerData();
    ~PlayerData() override;

    void Awake() override;

    // The agreement is read by the "Start" scene before this manager exists, so these two take the
    // store directly.
    [[nodiscard]] static int GetEula(const engine::PrefsStore& store);
    static void SetEula(engine::PrefsStore& store, int value);

    // Resets or migrates older data; nothing happens when the store already holds this version.
    void CheckVersion();
    // Wipes every key but the music and sound switches; no flush and no event of its own.
    void ResetProgress();
    void SendProgressResetEvent();
    // Derives collected levels of older objects from the objects owned in worlds 1 and 3.
    void MigrateProgress(int oldVersion);

    [[nodiscard]] bool GetMusic() const;
    void SetMusic(bool on);
    [[nodiscard]] bool GetSfx() const;
    void SetSfx(bool on);

    // No lower bound: callers keep the wallet in range.
    [[nodiscard]] int GetCoins() const;
    void SetCoins(int coins);
    void AddCoins(int count);
    void RemoveCoins(int count);
    [[nodiscard]] int GetTickets() const;
    void SetTickets(int tickets);
    [[nodiscard]] int GetCoinMultiplier() const;
    void SetCoinMultiplier(int level);
    // Banked paint of a colour; the id may be negative.
    [[nodiscard]] int GetPaint(int paintId) const;
    void SetPaint(int paintId, int count);

    [[nodiscard]] int GetWorldSelection() const;
    void SetWorldSelection(int world);
    [[nodiscard]] bool GetWorldLocked(int world) const;
    void SetWorldLocked(int world, bool locked);
    [[nodiscard]] bool GetWorldProgressionHalt(int world) const;
    void SetWorldProgressionHalt(int world, bool halt);
    // The part of the current object to be painted next, from 1.
    [[nodiscard]] int GetWorldObjectProgress(int world) const;
    void SetWorldObjectProgress(int world, int part);
    [[nodiscard]] int GetWorldObjectsOwned(int world) const;
    void SetWorldObjectsOwned(int world, int count);
    // The next object of the world begins: its part goes back to 1 and the count of objects owned
    // becomes owned, in one flush, so a crash between the two cannot lose the completed object.
    void SetWorldObjectCompleted(int world, int owned);
    [[nodiscard]] int GetCollectible(std::string_view id) const;
    void SetCollectible(std::string_view id, int level);
    [[nodiscard]] int GetMonumentProgress(std::string_view id) const;
    void SetMonumentProgress(std::string_view id, int paint);

    [[nodiscard]] bool GetTutorial(std::string_view key) const;
    // Flushes, then raises OnUpdateTutorial(key).
    void SetTutorial(std::string_view key, bool done);

    // Telemetry retries of the current level.
    [[nodiscard]] int GetRetryCount(int world) const;
    void AddRetryCount(int world);
    void ResetRetryCount(int world);

    // Made and stored on first read: a random GUID ("D" form) and "Player" + 1000..9998.
    [[nodiscard]] std::string GetUserId();
    [[nodiscard]] std::string GetUserName();

    // A timer's start; a missing key reads as the current universal time.
    [[nodiscard]] bool HasGeneratorTs(std::string_view id) const;
    [[nodiscard]] engine::DateTime GetGeneratorTs(std::string_view id) const;
    void SetGeneratorTs(std::string_view id, const engine::DateTime& start);
    // A missing key reads as the minimum date, so the first refresh is due at once.
    [[nodiscard]] engine::DateTime GetDailyChallengeRefreshTs() const;
    void SetDailyChallengeRefreshTs(const engine::DateTime& next);
    [[nodiscard]] int GetDailyChallengeOldTicketsReward() const;
    void SetDailyChallengeOldTicketsReward(int tickets);
    [[nodiscard]] bool HasDailyChallengeSeed() const;
    [[nodiscard]] std::string GetDailyChallengeSeed() const;
    void SetDailyChallengeSeed(std::string_view seed);
    [[nodiscard]] bool GetIsNewDailyChallenge() const;
    void SetIsNewDailyChallenge(bool isNew);
    [[nodiscard]] int GetDailyChallengeRunCount() const;
    void SetDailyChallengeRunCount(int count);
    void AddDailyChallengeRunCount();
    void ResetDailyChallengeRunCount();
    [[nodiscard]] int GetDailyChallengeCount() const;
    void AddDailyChallengeCount();

    [[nodiscard]] std::vector<int> GetActiveTasks() const;
    void SetActiveTasks(const std::vector<int>& taskIds);
    void ResetActiveTasks();
    [[nodiscard]] int GetTaskProgress(int taskId) const;
    void SetTaskProgress(int taskId, int state);
    void ResetTaskProgress(int taskId);

    // Worn hero item ids; empty when none is stored.
    [[nodiscard]] std::string GetHeroHead() const;
    void SetHeroHead(std::string_view id);
    [[nodiscard]] std::string GetHeroHat() const;
    void SetHeroHat(std::string_view id);
    [[nodiscard]] std::string GetHeroTorso() const;
    void SetHeroTorso(std::string_view id);
    // Deletes the three worn ids.
    void ResetHero();

    // Ids beginning with "01" are never locked. Storing false raises OnUnlockHeroItem(id).
    [[nodiscard]] bool GetHeroItemLocked(std::string_view id) const;
    void SetHeroItemLocked(std::string_view id, bool locked);
    [[nodiscard]] bool GetItemNewFlag(std::string_view id) const;
    void SetItemNewFlag(std::string_view id, bool isNew);
    [[nodiscard]] int GetItemGroupNewFlagCounter(std::string_view group) const;
    void AddGroupNewFlagCounter(std::string_view group, int add);
    void SendOnUpdateNewGroupEvent();

    [[nodiscard]] int GetGachaLevel() const;
    void SetGachaLevel(int level);
    [[nodiscard]] int GetGachaPref(std::string_view key, int defaultValue) const;
    void SetGachaPref(std::string_view key, int value);
    void DeleteGachaPref(std::string_view key);

    [[nodiscard]] int GetShields() const;
    void SetShields(int shields);
    [[nodiscard]] bool GetIsShieldActive() const;
    // Flushes, then raises OnShieldUpdated.
    void SetShieldActive(bool active);

    // The stored form of an integer list: "3;7;12;" (empty text for the empty list). Reading skips
    // every piece that is not a decimal 32-bit integer (sign and surrounding blanks allowed).
    [[nodiscard]] static std::string EncodeIntList(const std::vector<int>& values);
    [[nodiscard]] static std::vector<int> DecodeIntList(std::string_view text);

    // The store this manager reads and writes: the engine's, or (in a bare test world without one)
    // a private in-memory store.
    [[nodiscard]] engine::PrefsStore& Store() const;

private:
    // True when the store holds keys other than those the "Start" scene writes on a fresh install.
    [[nodiscard]] bool HoldsProgress() const;
    void KeepNewerStoreCopy(int storedVersion);
    void WriteInt(std::string_view key, int value, bool flush = true);
    void WriteBool(std::string_view key, bool value, bool flush = true);
    void WriteString(std::string_view key, std::string_view value, bool flush = true);
    void Delete(std::string_view key, bool flush = true);
    [[nodiscard]] int ReadInt(std::string_view key, int defaultValue) const;
    [[nodiscard]] bool ReadBool(std::string_view key, bool defaultValue) const;

    mutable std::unique_ptr<engine::PrefsStore> mFallbackStore;
};
