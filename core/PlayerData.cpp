/*
 * Keeps the player's progress as typed values under fixed string keys. An accessor builds its key,
 * appending an id or number where a value exists per world, paint, item or task, and works on
 * whichever store Store() picks. The instance setters write through small private helpers that
 * flush unless told otherwise, which lets a few methods group several writes into one flush. Awake
 * runs the version check, which leaves the data alone, migrates it or resets it. Setters that have
 * an event raise it after the write, so a listener that reads back gets the new value.
 */
#include "core/PlayerData.h"

#include "core/DateTimeUtils.h"
#include "core/PrefsExtension.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/random/Guid.h"
#include "engine/random/Random.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <chrono>

namespace {

// These strings are the format of the stored data. After a change to one of them, values saved
// under the old string are no longer found and read as their defaults.
constexpr std::string_view kKeyVersion = "v";
constexpr std::string_view kKeyEula = "EUL";
constexpr std::string_view kKeyMusic = "music";
constexpr std::string_view kKeySfx = "sfx";
constexpr std::string_view kKeySession = "session";
constexpr std::string_view kKeyCoins = "coins";
constexpr std::string_view kKeyTickets = "ticks";
constexpr std::string_view kKeyCoinMultiplier = "cmul";
// This is a prefix, not a whole key: the paint id is appended, so paint 3 is stored under "p3".
constexpr std::string_view kKeyPaint = "p";
constexpr std::string_view kKeyWorldSelection = "selw";
// The four world prefixes begin alike but cannot collide, because a world number always follows:
// world 1 uses "wo1", "woha1", "wop1" and "woco1".
constexpr std::string_view kKeyWorldLocked = "wo";
constexpr std::string_view kKeyWorldHalt = "woha";
constexpr std::string_view kKeyWorldProgress = "wop";
constexpr std::string_view kKeyWorldOwned = "woco";
constexpr std::string_view kKeyCollectible = "C_";
constexpr std::string_view kKeyMonument = "M_";
constexpr std::string_view kKeyTutorial = "TU";
constexpr std::string_view kKeyRetries = "AN_RE";
constexpr std::string_view kKeyUserId = "userid";
constexpr std::string_view kKeyUserName = "username";
constexpr std::string_view kKeyGenerator = "gen";
constexpr std::string_view kKeyChallengeRefresh = "dcts";
constexpr std::string_view kKeyChallengeOldTickets = "dcorew";
constexpr std::string_view kKeyChallengeSeed = "DSE";
constexpr std::string_view kKeyChallengeNew = "DCNEW";
constexpr std::string_view kKeyChallengeRuns = "DCRC";
constexpr std::string_view kKeyChallengeCount = "DCCO";
constexpr std::string_view kKeyActiveTasks = "taslis";
constexpr std::string_view kKeyTask = "tas_";
constexpr std::string_view kKeyHeroHead = "H_HE";
constexpr std::string_view kKeyHeroHat = "H_HA";
constexpr std::string_view kKeyHeroTorso = "H_HT";
constexpr std::string_view kKeyItemNew = "NE_";
constexpr std::string_view kKeyGroupNew = "NG_";
constexpr std::string_view kKeyGachaLevel = "GAL";
constexpr std::string_view kKeyGachaPref = "GAPR_";
constexpr std::string_view kKeyShields = "B_SHC";
constexpr std::string_view kKeyShieldActive = "B_SH";

// Ids of this prefix are the default hero items, which are never locked.
constexpr std::string_view kUnlockedItemPrefix = "01";
// Older data kept the collected levels of these objects only as objects-owned counts.
constexpr int kMigrationMinOwned = 7;
constexpr int kMigrationObjectsPerRound = 20;

// Joins the two parts with no separator, so any separator has to be part of the prefix: "M_" and
// "a" give "M_a".
std::string Key(std::string_view prefix, std::string_view suffix) {
    std::string key;
    key.reserve(prefix.size() + suffix.size());
    key.append(prefix).append(suffix);
    return key;
}

// A negative number keeps its sign in the key, so paint -1 is stored under "p-1".
std::string Key(std::string_view prefix, int number) { return Key(prefix, std::to_string(number)); }

// Compares plain characters instead of calling std::isspace, whose result depends on the locale
// and which is undefined for negative char values.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A collected level from an objects-owned count: one level per full round of 20 objects, and one
// more once the round has passed the object's place in it.
int MigratedLevel(int owned, int placeInRound) {
    // Places count from 0, so the seventh object has place 6. With 47 owned there are 2 full
    // rounds and a rest of 7: place 6 gives level 3, place 8 gives level 2.
    const int rounds = owned / kMigrationObjectsPerRound;
    const int rest = owned - kMigrationObjectsPerRound * rounds;
    return rounds + (rest > placeInRound ? 1 : 0);
}

// Takes the time from the world's clock service, so the timers follow that clock. Only a world
// without one falls back to the system clock, cut to whole milliseconds.
engine::DateTime UtcNowOf(const engine::World& world) {
    if (const engine::Clock* clock = world.Service<engine::Clock>()) return clock->UtcNow();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return engine::DateTime::FromUnixMilliseconds(ms);
}

} // namespace

// Both are defined here because the header only forward-declares PrefsStore, and the unique_ptr
// member needs the complete type wherever it may be destroyed.
PlayerData::PlayerData() = default;
PlayerData::~PlayerData() = default;

void PlayerData::Awake() {
    Singleton<PlayerData>::Awake();
    // The base call has to come first, as this test relies on instance being settled. An object
    // that is not the instance stops here and never touches the stored data.
    if (instance != this) return;
    CheckVersion();
}

// 0 means that no answer is stored.
int PlayerData::GetEula(const engine::PrefsStore& store) { return store.GetInt(kKeyEula, 0); }

void PlayerData::SetEula(engine::PrefsStore& store, int value) {
    store.SetInt(kKeyEula, value);
    store.Flush();
}

// Sorts the store into four cases by its number: above 29 is only copied, 29 is left as it is, 0
// to 28 is migrated, and -1 is reset. Only the last two write the current number.
void PlayerData::CheckVersion() {
    engine::PrefsStore& store = Store();
    // A version that is missing, not a number or negative reads as -1.
    const int stored = store.HasInt(kKeyVersion) ? std::max(store.GetInt(kKeyVersion, -1), -1) : -1;
    // The stored number is not lowered to this version, so the store never looks older than it is.
    // The game then goes on using the same store.
    if (stored > version) {
        KeepNewerStoreCopy(stored);
        return;
    }
    if (stored == version) return;
    const bool wasReset = stored == -1;
    // On a fresh install only the keys that HoldsProgress leaves out are present, so no copy is
    // made. This has to be asked before the reset, which removes the evidence.
    if (wasReset && HoldsProgress()) {
        // Keys without a readable version are damage, not a fresh install: the reset below would
        // wipe them, so a copy is kept first.
        const std::string unixSeconds = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                                           std::chrono::system_clock::now().time_since_epoch())
                                                           .count());
        // The seconds in the tag give a later case of damage a name of its own, so it does not
        // compete with an earlier copy. A failed copy is only logged; the reset still goes ahead.
        const auto copy = store.KeepCopy("unversioned-" + unixSeconds);
        engine::LogErrorF("PlayerData: the store holds {0} entries but no readable data version; {1}, and the "
                          "progress is reset",
                          store.KeyCount(), copy ? "a copy is kept at " + copy->string() : std::string("no copy could be kept"));
    }
    if (wasReset) {
        ResetProgress();
    } else {
        MigrateProgress(stored);
    }
    // The reset has not been flushed yet: it is committed together with the version, so a kill in
    // between cannot leave a wiped store that still looks old.
    store.SetInt(kKeyVersion, version);
    // The flush comes before the event, so listeners to OnResetProgress run when the wiped data
    // and the new version are already committed.
    store.Flush();
    if (wasReset) SendProgressResetEvent();
}

// The version key is not among the exceptions. A store whose only entry is a version that cannot
// be read therefore counts as holding progress and gets a copy.
bool PlayerData::HoldsProgress() const {
    bool holds = false;
    Store().ForEachKey([&holds](std::string_view key) {
        // The "Start" scene answers the agreement and the consent, and counts the session, before the
        // first version check.
        holds |= key != kKeyEula && key != "gdpr" && key != kKeySession;
    });
    return holds;
}

void PlayerData::KeepNewerStoreCopy(int storedVersion) {
    engine::PrefsStore& store = Store();
    // One copy per newer version: the store as that version left it, before this one writes to it.
    const std::string tag = "v" + std::to_string(storedVersion);
    // With the error_code overload a failing file check does not throw; it returns false, and the
    // copy is attempted.
    std::error_code error;
    // The name looked for is the store's path plus "." and the tag, so it ends in ".v30" for
    // version 30. The check recognises an earlier copy only as long as KeepCopy names its files
    // the same way.
    const std::filesystem::path copy = store.Path().string() + "." + tag;
    if (!store.Path().empty() && std::filesystem::exists(copy, error)) return;
    // A store without a path lives in memory and has no file to copy, so only the warning is
    // written.
    const auto kept = store.Path().empty() ? std::nullopt : store.KeepCopy(tag);
    engine::LogWarningF("PlayerData: the store is from a newer version of the game ({0}, this one writes {1}); {2}",
                        storedVersion, version,
                        kept ? "a copy is kept at " + kept->string() : std::string("no copy could be kept"));
}

// Reads what must survive, deletes everything, then writes it back. Nothing here reaches the disk
// by itself: a caller has to flush afterwards, as CheckVersion does once it has set the version.
void PlayerData::ResetProgress() {
    engine::LogWarning("Reset data");
    engine::PrefsStore& store = Store();
    // These reads have to come before DeleteAll; after it both switches would read as their
    // default, on.
    const bool music = ReadBool(kKeyMusic, true);
    const bool sfx = ReadBool(kKeySfx, true);
    // The agreement and the advertising consent are answered in "Start" before this runs on a fresh
    // install; wiping them would ask the player again on every reset.
    const bool hasEula = store.HasKey(kKeyEula);
    const int eula = store.GetInt(kKeyEula, 0);
    const bool hasConsent = store.HasKey("gdpr");
    const int consent = store.GetInt("gdpr", 0);

    store.DeleteAll();
    WriteInt(kKeySession, 1, false);
    // A world without an entry reads as locked, so world 1 needs this explicit false; without it a
    // reset player would have no open world.
    WriteBool(Key(kKeyWorldLocked, 1), false, false);
    WriteBool(kKeyMusic, music, false);
    WriteBool(kKeySfx, sfx, false);
    if (hasEula) store.SetInt(kKeyEula, eula);
    if (hasConsent) store.SetInt("gdpr", consent);
}

void PlayerData::SendProgressResetEvent() { OnResetProgress.Raise(); }

// The old version is used only for the log, so data from any version from 0 to 28 takes the same
// steps. The owned counts are read but not changed, and the version is written later by
// CheckVersion, so a migration that is cut short runs again with the same result.
void PlayerData::MigrateProgress(int oldVersion) {
    engine::LogWarningF("Migrating database from {0} to {1}", oldVersion, version);
    const int ownedWorld1 = GetWorldObjectsOwned(1);
    // With fewer than 7 owned, place 6 would give level 0 anyway, so the stored levels are left
    // untouched.
    if (ownedWorld1 >= kMigrationMinOwned) {
        const int level7 = MigratedLevel(ownedWorld1, 6);
        // For 27 owned the rest is 7, so "7" gets level 2 and "9" gets level 1. With 7 or 8 owned,
        // "9" is stored as level 0.
        const int level9 = MigratedLevel(ownedWorld1, 8);
        SetCollectible("7", level7);
        SetCollectible("9", level9);
        engine::LogWarning("1-7 => " + std::to_string(level7));
        engine::LogWarning("1-9 => " + std::to_string(level9));
    }
    const int ownedWorld3 = GetWorldObjectsOwned(3);
    if (ownedWorld3 >= kMigrationMinOwned) {
        const int level47 = MigratedLevel(ownedWorld3, 6);
        SetCollectible("47", level47);
        engine::LogWarning("3-7 => " + std::to_string(level47));
    }
}

bool PlayerData::GetMusic() const { return ReadBool(kKeyMusic, true); }
void PlayerData::SetMusic(bool on) { WriteBool(kKeyMusic, on); }
bool PlayerData::GetSfx() const { return ReadBool(kKeySfx, true); }
void PlayerData::SetSfx(bool on) { WriteBool(kKeySfx, on); }

int PlayerData::GetCoins() const { return ReadInt(kKeyCoins, 0); }
void PlayerData::SetCoins(int coins) { WriteInt(kKeyCoins, coins); }
// The sum stops at the limits of int instead of wrapping: 10 coins added to 2147483640 give
// 2147483647, not a negative wallet.
void PlayerData::AddCoins(int count) { SetCoins(engine::Mathf::SaturatingAdd(GetCoins(), count)); }
// Saturation guards only the limits of int, not zero: taking 30 from 20 stores -10, so the caller
// has to check the balance first.
void PlayerData::RemoveCoins(int count) { SetCoins(engine::Mathf::SaturatingSubtract(GetCoins(), count)); }
int PlayerData::GetTickets() const { return ReadInt(kKeyTickets, 0); }
void PlayerData::SetTickets(int tickets) { WriteInt(kKeyTickets, tickets); }
int PlayerData::GetCoinMultiplier() const { return ReadInt(kKeyCoinMultiplier, 1); }
void PlayerData::SetCoinMultiplier(int level) { WriteInt(kKeyCoinMultiplier, level); }
int PlayerData::GetPaint(int paintId) const { return ReadInt(Key(kKeyPaint, paintId), 0); }
void PlayerData::SetPaint(int paintId, int count) { WriteInt(Key(kKeyPaint, paintId), count); }

int PlayerData::GetWorldSelection() const { return ReadInt(kKeyWorldSelection, 1); }
void PlayerData::SetWorldSelection(int world) { WriteInt(kKeyWorldSelection, world); }
// A missing entry means locked, so a world stays closed until SetWorldLocked stores false for it.
bool PlayerData::GetWorldLocked(int world) const { return ReadBool(Key(kKeyWorldLocked, world), true); }
void PlayerData::SetWorldLocked(int world, bool locked) { WriteBool(Key(kKeyWorldLocked, world), locked); }
bool PlayerData::GetWorldProgressionHalt(int world) const { return ReadBool(Key(kKeyWorldHalt, world), false); }
void PlayerData::SetWorldProgressionHalt(int world, bool halt) { WriteBool(Key(kKeyWorldHalt, world), halt); }
int PlayerData::GetWorldObjectProgress(int world) const { return ReadInt(Key(kKeyWorldProgress, world), 1); }
void PlayerData::SetWorldObjectProgress(int world, int part) { WriteInt(Key(kKeyWorldProgress, world), part); }
int PlayerData::GetWorldObjectsOwned(int world) const { return ReadInt(Key(kKeyWorldOwned, world), 0); }
void PlayerData::SetWorldObjectsOwned(int world, int count) { WriteInt(Key(kKeyWorldOwned, world), count); }
void PlayerData::SetWorldObjectCompleted(int world, int owned) {
    // Written without a flush on purpose of the next line, whose flush commits both values. The
    // flushing write has to stay last.
    WriteInt(Key(kKeyWorldProgress, world), 1, false);
    WriteInt(Key(kKeyWorldOwned, world), owned);
}
int PlayerData::GetCollectible(std::string_view id) const { return ReadInt(Key(kKeyCollectible, id), 0); }
void PlayerData::SetCollectible(std::string_view id, int level) { WriteInt(Key(kKeyCollectible, id), level); }
int PlayerData::GetMonumentProgress(std::string_view id) const { return ReadInt(Key(kKeyMonument, id), 0); }
void PlayerData::SetMonumentProgress(std::string_view id, int paint) { WriteInt(Key(kKeyMonument, id), paint); }

bool PlayerData::GetTutorial(std::string_view key) const { return ReadBool(Key(kKeyTutorial, key), false); }
void PlayerData::SetTutorial(std::string_view key, bool done) {
    WriteBool(Key(kKeyTutorial, key), done);
    // The value is stored before the event, so a listener that calls GetTutorial gets the new
    // state. The event is raised even when the flag did not change.
    OnUpdateTutorial.Raise(std::string(key));
}

int PlayerData::GetRetryCount(int world) const { return ReadInt(Key(kKeyRetries, world), 0); }
void PlayerData::AddRetryCount(int world) { WriteInt(Key(kKeyRetries, world), engine::Mathf::SaturatingAdd(GetRetryCount(world), 1)); }
void PlayerData::ResetRetryCount(int world) { WriteInt(Key(kKeyRetries, world), 0); }

std::string PlayerData::GetUserId() {
    engine::PrefsStore& store = Store();
    // The id is made only while the key is missing, so later calls return the same one. Calling
    // ResetProgress deletes the key, and the next read makes a new id.
    if (!store.HasKey(kKeyUserId)) {
        engine::Random* random = GetWorld().Service<engine::Random>();
        engine::Random local;
        WriteString(kKeyUserId, engine::Guid::New(random ? *random : local));
    }
    return store.GetString(kKeyUserId);
}

std::string PlayerData::GetUserName() {
    engine::PrefsStore& store = Store();
    if (!store.HasKey(kKeyUserName)) {
        // The world's random service is preferred; the local generator is used only in a world
        // without one.
        engine::Random* random = GetWorld().Service<engine::Random>();
        engine::Random local;
        const int number = (random ? *random : local).Range(1000, 9999);
        WriteString(kKeyUserName, "Player" + std::to_string(number));
    }
    return store.GetString(kKeyUserName);
}

bool PlayerData::HasGeneratorTs(std::string_view id) const { return Store().HasKey(Key(kKeyGenerator, id)); }
engine::DateTime PlayerData::GetGeneratorTs(std::string_view id) const {
    const std::string text = Store().GetString(Key(kKeyGenerator, id));
    // The current time is returned but not stored, so until SetGeneratorTs is called each read
    // gives a later start and no time seems to have passed.
    if (text.empty()) return UtcNowOf(GetWorld());
    return DateTimeUtils::DateTimeFromBinaryString(text, UtcNowOf(GetWorld()));
}
void PlayerData::SetGeneratorTs(std::string_view id, const engine::DateTime& start) {
    WriteString(Key(kKeyGenerator, id), DateTimeUtils::DateTimeToBinaryString(start));
}
engine::DateTime PlayerData::GetDailyChallengeRefreshTs() const {
    return DateTimeUtils::DateTimeFromBinaryString(Store().GetString(kKeyChallengeRefresh),
                                                   engine::DateTime::MinValue());
}
void PlayerData::SetDailyChallengeRefreshTs(const engine::DateTime& next) {
    WriteString(kKeyChallengeRefresh, DateTimeUtils::DateTimeToBinaryString(next));
}
int PlayerData::GetDailyChallengeOldTicketsReward() const { return ReadInt(kKeyChallengeOldTickets, 0); }
void PlayerData::SetDailyChallengeOldTicketsReward(int tickets) { WriteInt(kKeyChallengeOldTickets, tickets); }
bool PlayerData::HasDailyChallengeSeed() const { return Store().HasKey(kKeyChallengeSeed); }
std::string PlayerData::GetDailyChallengeSeed() const { return Store().GetString(kKeyChallengeSeed); }
void PlayerData::SetDailyChallengeSeed(std::string_view seed) { WriteString(kKeyChallengeSeed, seed); }
// A missing entry reads as true, so a player who has stored nothing yet is shown as having a new
// challenge.
bool PlayerData::GetIsNewDailyChallenge() const { return ReadBool(kKeyChallengeNew, true); }
void PlayerData::SetIsNewDailyChallenge(bool isNew) { WriteBool(kKeyChallengeNew, isNew); }
int PlayerData::GetDailyChallengeRunCount() const { return ReadInt(kKeyChallengeRuns, 0); }
void PlayerData::SetDailyChallengeRunCount(int count) { WriteInt(kKeyChallengeRuns, count); }
void PlayerData::AddDailyChallengeRunCount() { SetDailyChallengeRunCount(engine::Mathf::SaturatingAdd(GetDailyChallengeRunCount(), 1)); }
void PlayerData::ResetDailyChallengeRunCount() { SetDailyChallengeRunCount(0); }
int PlayerData::GetDailyChallengeCount() const { return ReadInt(kKeyChallengeCount, 0); }
void PlayerData::AddDailyChallengeCount() { WriteInt(kKeyChallengeCount, engine::Mathf::SaturatingAdd(GetDailyChallengeCount(), 1)); }

// A missing key and a stored empty list both give an empty vector, so callers cannot tell the two
// apart.
std::vector<int> PlayerData::GetActiveTasks() const { return DecodeIntList(Store().GetString(kKeyActiveTasks)); }
void PlayerData::SetActiveTasks(const std::vector<int>& taskIds) { WriteString(kKeyActiveTasks, EncodeIntList(taskIds)); }
void PlayerData::ResetActiveTasks() { Delete(kKeyActiveTasks); }
int PlayerData::GetTaskProgress(int taskId) const { return ReadInt(Key(kKeyTask, taskId), 0); }
void PlayerData::SetTaskProgress(int taskId, int state) { WriteInt(Key(kKeyTask, taskId), state); }
// Deletes the entry instead of storing 0; GetTaskProgress then returns its default, which is 0.
void PlayerData::ResetTaskProgress(int taskId) { Delete(Key(kKeyTask, taskId)); }

std::string PlayerData::GetHeroHead() const { return Store().GetString(kKeyHeroHead); }
void PlayerData::SetHeroHead(std::string_view id) { WriteString(kKeyHeroHead, id); }
std::string PlayerData::GetHeroHat() const { return Store().GetString(kKeyHeroHat); }
void PlayerData::SetHeroHat(std::string_view id) { WriteString(kKeyHeroHat, id); }
std::string PlayerData::GetHeroTorso() const { return Store().GetString(kKeyHeroTorso); }
void PlayerData::SetHeroTorso(std::string_view id) { WriteString(kKeyHeroTorso, id); }
void PlayerData::ResetHero() {
    // The first two deletions wait for the flush of the third, so the three ids are committed
    // together.
    Delete(kKeyHeroHead, false);
    Delete(kKeyHeroHat, false);
    Delete(kKeyHeroTorso);
}

bool PlayerData::GetHeroItemLocked(std::string_view id) const {
    // The prefix decides before the store is read, so even a stored true cannot lock a default
    // item.
    if (id.starts_with(kUnlockedItemPrefix)) return false;
    return ReadBool(id, true);
}
void PlayerData::SetHeroItemLocked(std::string_view id, bool locked) {
    // The item id is the whole key, with no prefix, so it must not equal any other key in the
    // store.
    WriteBool(id, locked);
    // There is no check for a change: unlocking an item that is already open raises the event
    // again.
    if (!locked) OnUnlockHeroItem.Raise(std::string(id));
}
bool PlayerData::GetItemNewFlag(std::string_view id) const { return ReadBool(Key(kKeyItemNew, id), false); }
void PlayerData::SetItemNewFlag(std::string_view id, bool isNew) { WriteBool(Key(kKeyItemNew, id), isNew); }
int PlayerData::GetItemGroupNewFlagCounter(std::string_view group) const { return ReadInt(Key(kKeyGroupNew, group), 0); }
// A negative add lowers the counter, and nothing stops it at zero. No event is raised here; a
// caller that wants listeners told calls SendOnUpdateNewGroupEvent after its changes.
void PlayerData::AddGroupNewFlagCounter(std::string_view group, int add) {
    WriteInt(Key(kKeyGroupNew, group), engine::Mathf::SaturatingAdd(GetItemGroupNewFlagCounter(group), add));
}
void PlayerData::SendOnUpdateNewGroupEvent() { OnUpdateNewGroup.Raise(); }

int PlayerData::GetGachaLevel() const { return ReadInt(kKeyGachaLevel, 1); }
void PlayerData::SetGachaLevel(int level) { WriteInt(kKeyGachaLevel, level); }
// The default belongs to the caller and is not stored, so after DeleteGachaPref the result is
// whatever default the next call passes.
int PlayerData::GetGachaPref(std::string_view key, int defaultValue) const {
    return ReadInt(Key(kKeyGachaPref, key), defaultValue);
}
void PlayerData::SetGachaPref(std::string_view key, int value) { WriteInt(Key(kKeyGachaPref, key), value); }
void PlayerData::DeleteGachaPref(std::string_view key) { Delete(Key(kKeyGachaPref, key)); }

int PlayerData::GetShields() const { return ReadInt(kKeyShields, 0); }
void PlayerData::SetShields(int shields) { WriteInt(kKeyShields, shields); }
bool PlayerData::GetIsShieldActive() const { return ReadBool(kKeyShieldActive, false); }
void PlayerData::SetShieldActive(bool active) {
    WriteBool(kKeyShieldActive, active);
    // Raised after the write, so listeners can read the new state with GetIsShieldActive.
    OnShieldUpdated.Raise();
}

std::string PlayerData::EncodeIntList(const std::vector<int>& values) {
    std::string text;
    // Four characters per value fit three digits and the semicolon. This is only an estimate; the
    // text grows for longer numbers.
    text.reserve(values.size() * 4);
    for (int value : values) text.append(std::to_string(value)).push_back(';');
    return text;
}

std::vector<int> PlayerData::DecodeIntList(std::string_view text) {
    std::vector<int> values;
    size_t start = 0;
    // The bound is inclusive, so empty text and the end of "3;7;" each produce one last empty
    // piece, which is skipped below. The step past the end of the text then ends the loop.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(start, end - start);
        while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
        while (!piece.empty() && IsBlank(piece.back())) piece.remove_suffix(1);
        // from_chars takes "-" but not "+"; a lone sign with no digits stays invalid.
        if (piece.size() > 1 && piece.front() == '+' && piece[1] != '-') piece.remove_prefix(1);
        int value = 0;
        const char* last = piece.data() + piece.size();
        auto [ptr, error] = std::from_chars(piece.data(), last, value);
        // The whole piece must have been used: "12a" stops early and is dropped, as is
        // "3000000000", which does not fit an int. A bad piece costs only itself; "3;x;7;" still
        // gives 3 and 7.
        if (!piece.empty() && error == std::errc() && ptr == last) values.push_back(value);
        start = end + 1;
    }
    return values;
}

// The service is looked up on each call. The fallback is made at its first use, so its warning
// appears once per manager, and its contents are gone when the manager is destroyed. The member is
// mutable because const getters may be the first to need it.
engine::PrefsStore& PlayerData::Store() const {
    if (engine::PrefsStore* store = GetWorld().Service<engine::PrefsStore>()) return *store;
    if (!mFallbackStore) {
        engine::LogWarning("PlayerData: no preferences store, keeping data in memory");
        mFallbackStore = std::make_unique<engine::PrefsStore>();
    }
    return *mFallbackStore;
}

// With flush set to false the value waits in the store until a later flush, so a group of such
// writes must end with one that flushes.
void PlayerData::WriteInt(std::string_view key, int value, bool flush) {
    engine::PrefsStore& store = Store();
    store.SetInt(key, value);
    if (flush) store.Flush();
}

void PlayerData::WriteBool(std::string_view key, bool value, bool flush) {
    engine::PrefsStore& store = Store();
    // Booleans go through PrefsExtension here and in ReadBool; the two must keep using the same
    // stored form.
    PrefsExtension::SetBool(store, key, value);
    if (flush) store.Flush();
}

void PlayerData::WriteString(std::string_view key, std::string_view value, bool flush) {
    engine::PrefsStore& store = Store();
    store.SetString(key, value);
    if (flush) store.Flush();
}

// After this the key reads as the default of its getter, which need not be 0 or false.
void PlayerData::Delete(std::string_view key, bool flush) {
    engine::PrefsStore& store = Store();
    store.DeleteKey(key);
    if (flush) store.Flush();
}

int PlayerData::ReadInt(std::string_view key, int defaultValue) const { return Store().GetInt(key, defaultValue); }

bool PlayerData::ReadBool(std::string_view key, bool defaultValue) const {
    return PrefsExtension::GetBool(Store(), key, defaultValue);
}
