/*
 * Answers reads of keyed ints, floats and texts from a map and mirrors each change into an SQLite
 * table inside a transaction that stays open until Flush commits it. Open fills the map and sorts
 * failures: corruption leads to salvage and a fresh file, anything else to playing from memory.
 * After a failed write or commit, mSaving is false and mNeedsRewrite true, and from then on
 * setters and deletes touch memory only. There is no timer: a later Flush, or Close, goes through
 * RetrySaving, which replays remembered deletions and the whole map in one transaction. The map is
 * therefore ahead of the file or equal to it, and reopening during a retry must not load rows over
 * it.
 */
#include "engine/prefs/PrefsStore.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <system_error>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Stored in the type column; part of the file format, so never renumber.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

// A lock held by another program is waited for this long before a write gives up for now; the
// frame stalls meanwhile, so it stays short.
constexpr int kBusyTimeoutMs = 200;
// Rows of a damaged table are looked up one by one up to the largest row id seen plus this.
constexpr sqlite3_int64 kSalvageProbeSlack = 1000;
// Caps the loop in SalvageRows, since the largest row id read from a damaged file may be nonsense.
// Rows with higher ids are still found if the table scan reaches them.
constexpr sqlite3_int64 kSalvageMaxProbes = 1'000'000;

// The value column has no declared type, so SQLite keeps the storage class that Upsert bound and
// DecodeRow can check it against the type column. The text primary key leaves the implicit rowid
// in place, and SalvageRows depends on that for its lookups.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

using Clock = std::chrono::steady_clock;

bool IsCorruption(int code) {
    // Extended result codes carry the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) &
    // 0xff gives 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// What a player can do something about, in plain words.
std::string Describe(int code, sqlite3* db) {
    switch (code & 0xff) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_IOERR: return "input/output error";
    case SQLITE_READONLY:
    case SQLITE_PERM: return "the file or its folder is read-only";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "the file is locked by another program";
    case SQLITE_CANTOPEN: return "the file cannot be opened";
    default: break;
    }
    // The connection's message is used only if its latest error is this very code. A code injected
    // by the fault hook, or one followed by a rollback, may not match, and then the generic text
    // for the code is used.
    if (db != nullptr && sqlite3_errcode(db) == code) return sqlite3_errmsg(db);
    return sqlite3_errstr(code);
}

// Turns the type column and the value column right after it into a variant, so every SELECT passed
// here must list them side by side. The class's Unreadable type is private, so free functions
// reach it as alternative 3; reordering the variant breaks that. Each mismatch falls through to
// the last return.
template <class ValueT>
ValueT DecodeRow(sqlite3_stmt* statement, int typeColumn) {
    const int type = sqlite3_column_int(statement, typeColumn);
    const int valueColumn = typeColumn + 1;
    // Read before any value is fetched, because fetching a column as another type may convert it
    // and leave its reported storage class undefined.
    const int storage = sqlite3_column_type(statement, valueColumn);
    using Unreadable = std::variant_alternative_t<3, ValueT>;
    if (type == kTypeInt && storage == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(statement, valueColumn);
        // A value outside 32 bits is not truncated: 3000000000 fails this test, leaves the branch
        // and ends as Unreadable.
        if (value >= INT32_MIN && value <= INT32_MAX) return ValueT(static_cast<int32_t>(value));
    } else if (type == kTypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        return ValueT(static_cast<float>(sqlite3_column_double(statement, valueColumn)));
    } else if (type == kTypeFloat && storage == SQLITE_NULL) {
        // SQLite stores a NaN as NULL.
        return ValueT(std::numeric_limits<float>::quiet_NaN());
    } else if (type == kTypeString && storage == SQLITE_TEXT) {
        // The text is fetched before its byte count, so the count belongs to the UTF-8 form.
        // Building the string with that count keeps embedded NUL characters.
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, valueColumn));
        return ValueT(std::string(text != nullptr ? text : "",
                                  static_cast<size_t>(sqlite3_column_bytes(statement, valueColumn))));
    }
    return ValueT(Unreadable{});
}

std::string KeyOf(sqlite3_stmt* statement, int column) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return std::string(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// The first row of a one-column statement; the result code of the step otherwise.
int QueryText(sqlite3* db, const char* sql, std::string& text) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) return code;
    code = sqlite3_step(statement);
    // Without a row the code stays SQLITE_DONE and text is untouched, so callers comparing with
    // SQLITE_OK treat an empty result as a failure. A NULL value does count as a row and gives an
    // empty text.
    if (code == SQLITE_ROW) {
        const unsigned char* value = sqlite3_column_text(statement, 0);
        text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
        code = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return code;
}

std::string UnixSecondsText() {
    return std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// base, or base + "-2", "-3", ... when taken: two copies within one second never overwrite.
std::filesystem::path FreeName(const std::string& base) {
    std::filesystem::path name = base;
    std::error_code error;
    for (int n = 2; std::filesystem::exists(name, error) && n < 1000; ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Kept counts distinct keys carried over. Lost counts undecodable rows plus failed lookups by id,
// so it can include ids that never held a row.
struct Salvage {
    int Kept = 0;
    int Lost = 0;
};

// Reads every row of a damaged store that can still be read: first in table order until the
// first damaged page, then row by row by id, which reaches the rows behind it.
template <class Map>
Salvage SalvageRows(const std::filesystem::path& path, Map& out) {
    using ValueT = typename Map::mapped_type;
    using Unreadable = std::variant_alternative_t<3, ValueT>;
    Salvage result;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it has to be closed as
        // well.
        sqlite3_close_v2(db);
        return result;
    }
    auto take = [&](sqlite3_stmt* statement, int keyColumn) {
        ValueT value = DecodeRow<ValueT>(statement, keyColumn + 1);
        if (std::holds_alternative<Unreadable>(value)) {
            ++result.Lost;
            return;
        }
        // Only a key new to the map raises Kept; a second row with the same key replaces the value
        // without being counted again.
        if (out.insert_or_assign(KeyOf(statement, keyColumn), std::move(value)).second) ++result.Kept;
    };
    // Ids the scan has handled, so that the lookups below neither take a row twice nor count an
    // unreadable one as lost twice.
    std::unordered_set<sqlite3_int64> seen;
    sqlite3_int64 largest = 0;
    bool complete = false;
    sqlite3_stmt* scan = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT rowid, key, type, value FROM prefs", -1, &scan, nullptr) == SQLITE_OK) {
        int code = SQLITE_ROW;
        while ((code = sqlite3_step(scan)) == SQLITE_ROW) {
            const sqlite3_int64 rowid = sqlite3_column_int64(scan, 0);
            seen.insert(rowid);
            largest = std::max(largest, rowid);
            take(scan, 1);
        }
        // Only a scan that ran to its end makes the lookups unnecessary. Any error, including a
        // failed prepare, leaves this false.
        complete = code == SQLITE_DONE;
    }
    sqlite3_finalize(scan);

    sqlite3_stmt* probe = nullptr;
    if (!complete && sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs WHERE rowid = ?1", -1, &probe,
                                        nullptr) == SQLITE_OK) {
        std::string maxText;
        // If the scan stopped after id 40, this gives 1040. Should max(rowid) then answer 2500,
        // ids 1 to 2500 are tried, apart from those seen; if that query fails or gives NULL, 1040
        // stands.
        sqlite3_int64 last = largest + kSalvageProbeSlack;
        if (QueryText(db, "SELECT max(rowid) FROM prefs", maxText) == SQLITE_OK && !maxText.empty()) {
            last = std::max(last, static_cast<sqlite3_int64>(std::strtoll(maxText.c_str(), nullptr, 10)));
        }
        last = std::min(last, kSalvageMaxProbes);
        for (sqlite3_int64 rowid = 1; rowid <= last; ++rowid) {
            if (seen.contains(rowid)) continue;
            sqlite3_bind_int64(probe, 1, rowid);
            const int code = sqlite3_step(probe);
            if (code == SQLITE_ROW) {
                take(probe, 0);
            } else if (code != SQLITE_DONE) {
                // A lookup that ends in SQLITE_DONE just means that no row has this id. Any other
                // code means the path to it is damaged, and the loop goes on because later ids may
                // lie on sound pages.
                ++result.Lost;
            }
            // A statement that has been stepped must be reset before the next id can be bound to
            // it.
            sqlite3_reset(probe);
        }
    }
    sqlite3_finalize(probe);
    sqlite3_close_v2(db);
    return result;
}

// Moves the file and its journal aside; the journal would otherwise be replayed into the fresh
// store. Empty on failure, with the reason in error.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::error_code& error) {
    const std::filesystem::path aside = FreeName(path.string() + ".corrupt-" + UnixSecondsText());
    std::filesystem::rename(path, aside, error);
    if (error) return {};
    std::error_code ignored;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path companion = path.string() + suffix;
        if (std::filesystem::exists(companion, ignored)) {
            // The companions take the new base name plus their suffix, because SQLite finds a
            // journal by that name. Commits still in it thus stay with the file that was moved.
            std::filesystem::rename(companion, aside.string() + suffix, ignored);
        }
    }
    return aside;
}

}  // namespace

PrefsStore::~PrefsStore() { Close(); }

bool PrefsStore::Open(const std::filesystem::path& path) {
    // Has to come before the resets below: it flushes the previous store, which needs the old
    // path, values and pending deletions.
    Close();
    mValues.clear();
    mDeleted.clear();
    mDeletedAll = false;
    mWarned.clear();
    // StopSaving logs only while this is true, so resetting it gives the newly opened file its own
    // error line.
    mSaving = true;
    mNeverWrite = false;
    mNeedsRewrite = false;
    mPath = path;

    std::error_code ignored;
    // A failure here is ignored because opening the file then fails too and supplies the reason to
    // log.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    // An empty file holds nothing to lose (a store whose creation was cut short).
    const bool existed = std::filesystem::exists(path, ignored) && std::filesystem::file_size(path, ignored) > 0;
    std::string reason;
    const int code = OpenForWriting(true, reason);
    if (code == SQLITE_OK) return true;
    // OpenForWriting may have failed halfway through loading, or after it. The partial rows go, so
    // that the salvage or the read-only pass below starts from an empty map.
    mValues.clear();
    if (IsCorruption(code)) return ReplaceCorrupt(reason);

    // The file is fine but cannot be written now: play from its rows, leave it untouched.
    if (existed) {
        // A separate read-only connection, since OpenForWriting has already closed its own. It can
        // succeed where the first failed, for example when the folder or file forbids writing.
        sqlite3* reader = nullptr;
        int readCode = sqlite3_open_v2(path.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* select = nullptr;
        if (readCode == SQLITE_OK) {
            sqlite3_busy_timeout(reader, kBusyTimeoutMs);
            readCode = sqlite3_prepare_v2(reader, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
        }
        while (readCode == SQLITE_OK && (readCode = sqlite3_step(select)) == SQLITE_ROW) {
            mValues.insert_or_assign(KeyOf(select, 0), DecodeRow<Value>(select, 1));
            // Set back to SQLITE_OK after each row to keep the loop going. A complete read
            // therefore leaves SQLITE_DONE, while a failed open, prepare or step leaves its own
            // code for the check below.
            readCode = SQLITE_OK;
        }
        sqlite3_finalize(select);
        sqlite3_close_v2(reader);
        if (readCode != SQLITE_DONE) {
            mValues.clear();
            // A partial set of rows is dropped rather than played from. This flag makes
            // RetrySaving refuse until the next Open, so new values are kept in memory only.
            mNeverWrite = true;
            reason += "; its rows cannot be read either, so it is left alone for this session";
        }
    }
    mNeedsRewrite = true;
    StopSaving(reason);
    return false;
}

// Goes from opening through integrity check, WAL mode and table to loading and prepared
// statements. On any failure the connection is closed again and mDb is null, so a non-null mDb
// means both statements are ready. Callers pass loadRows as false when mValues already holds newer
// data than the file, as loading would overwrite it.
int PrefsStore::OpenForWriting(bool loadRows, std::string& reason) {
    int code = sqlite3_open_v2(mPath.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The description is built as an argument, before Finalize closes the connection it reads its
    // message from.
    auto fail = [&](int failed, std::string why) {
        reason = std::move(why);
        Finalize();
        return failed;
    };
    if (code != SQLITE_OK) return fail(code, Describe(code, mDb));
    sqlite3_busy_timeout(mDb, kBusyTimeoutMs);
    // The first statement is where a file that is not a database shows itself.
    std::string integrity;
    code = QueryText(mDb, "PRAGMA integrity_check", integrity);
    if (code != SQLITE_OK) return fail(code, Describe(code, mDb));
    if (integrity != "ok") {
        // One log line: the check reports one problem per line.
        std::string first = integrity.substr(0, 200);
        for (char& c : first) c = c == '\n' || c == '\r' ? ';' : c;
        return fail(SQLITE_CORRUPT, "integrity check: " + first);
    }
    // The injected code did not come from this connection, so no handle is passed and the
    // description rests on the code alone.
    if (const int injected = Fault(Step::Open)) return fail(injected, Describe(injected, nullptr));
    std::string journal;
    code = QueryText(mDb, "PRAGMA journal_mode=WAL", journal);
    if (code != SQLITE_OK) return fail(code, Describe(code, mDb));
    // SQLite can decline the switch without an error and answer with the mode still in force, so
    // the returned name has to be checked too.
    if (journal != "wal") return fail(SQLITE_CANTOPEN, "cannot switch to WAL: " + journal);
    // In WAL mode NORMAL survives any crash of the process (only a power cut may lose the last
    // commits), and it makes a flush cheap enough to follow every write.
    if ((code = Exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK || (code = Exec(kCreateTable)) != SQLITE_OK) {
        return fail(code, Describe(code, mDb));
    }
    if (loadRows) {
        sqlite3_stmt* select = nullptr;
        code = sqlite3_prepare_v2(mDb, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
        int unreadable = 0;
        while (code == SQLITE_OK && (code = sqlite3_step(select)) == SQLITE_ROW) {
            Value value = DecodeRow<Value>(select, 1);
            // Unreadable entries still go into the map, so HasKey finds them while the typed
            // getters give their defaults.
            unreadable += std::holds_alternative<Unreadable>(value) ? 1 : 0;
            mValues.insert_or_assign(KeyOf(select, 0), std::move(value));
            code = SQLITE_OK;
        }
        sqlite3_finalize(select);
        if (code != SQLITE_DONE) return fail(code, Describe(code, mDb));
        if (unreadable > 0) {
            LogWarning(fmt::format("PrefsStore: {} entries in {} do not match their type and read as defaults",
                                   unreadable, mPath.string()));
        }
    }
    // Prepared last because both statements name the prefs table, which has to exist by then.
    if ((code = sqlite3_prepare_v2(mDb, kUpsert, -1, &mUpsert, nullptr)) != SQLITE_OK ||
        (code = sqlite3_prepare_v2(mDb, kDelete, -1, &mDelete, nullptr)) != SQLITE_OK) {
        return fail(code, Describe(code, mDb));
    }
    return SQLITE_OK;
}

bool PrefsStore::ReplaceCorrupt(const std::string& reason) {
    ValueMap salvaged;
    // Salvage reads from the original path, so it has to run before the file is moved away.
    // OpenForWriting has already closed its connection by now.
    const Salvage counts = SalvageRows(mPath, salvaged);
    std::error_code error;
    const std::filesystem::path aside = MoveAside(mPath, error);
    if (aside.empty()) {
        // Never write over a file that could not be moved: play from what could be read.
        mValues = std::move(salvaged);
        mNeverWrite = true;
        StopSaving(fmt::format("{}; it could not be moved aside: {}", reason, error.message()));
        return false;
    }
    LogError(fmt::format("PrefsStore: {} cannot be used ({}); moved it to {}, carried over {} entries, lost {}, "
                         "and started a fresh store",
                         mPath.string(), reason, aside.string(), counts.Kept, counts.Lost));
    mValues = std::move(salvaged);
    std::string freshReason;
    const int code = OpenForWriting(false, freshReason);
    // The salvaged rows are in memory only. With this set, the Flush below writes them all to the
    // fresh file, and if opening failed, a later retry does the same.
    mNeedsRewrite = true;
    if (code != SQLITE_OK) {
        StopSaving(freshReason);
        return false;
    }
    return Flush();
}

// Statements go before the connection, because sqlite3_close_v2 puts off the real close while any
// remain. Closing rolls back an open transaction, so writes that matter must be committed first,
// as Close does through Flush. Calling this again with nothing open is harmless.
void PrefsStore::Finalize() {
    sqlite3_finalize(mUpsert);
    sqlite3_finalize(mDelete);
    mUpsert = nullptr;
    mDelete = nullptr;
    if (mDb != nullptr) sqlite3_close_v2(mDb);
    mDb = nullptr;
    mInTransaction = false;
}

void PrefsStore::Close() {
    // True for an open file and also for a store whose saving has stopped, even with no
    // connection, since its values may still be waiting. A store on no file matches neither and
    // skips the flush.
    if (mDb != nullptr || !mSaving) {
        // A last attempt for writes that have been waiting, whatever the retry interval.
        mLastAttempt = {};
        const double interval = mRetrySeconds;
        mRetrySeconds = 0.0;
        Flush();
        mRetrySeconds = interval;
    }
    Finalize();
    mNeedsRewrite = false;
}

int PrefsStore::Fault(Step step) const { return mFaultHook ? mFaultHook(step) : SQLITE_OK; }

int PrefsStore::Exec(const char* sql) { return sqlite3_exec(mDb, sql, nullptr, nullptr, nullptr); }

// Opens the transaction at the first change after a commit; later changes join it. A plain BEGIN
// takes no lock yet, so a lock held by another program usually shows at the first statement that
// writes.
int PrefsStore::BeginIfNeeded() {
    if (mInTransaction) return SQLITE_OK;
    if (const int injected = Fault(Step::Write)) return injected;
    const int code = Exec("BEGIN");
    mInTransaction = code == SQLITE_OK;
    return code;
}

void PrefsStore::StopSaving(std::string_view reason) {
    // Set before the early return, so that every reported failure restarts the retry interval,
    // even when saving has already stopped and nothing is logged.
    mLastAttempt = Clock::now();
    if (!mSaving) return;
    mSaving = false;
    if (mPath.empty()) return;
    LogError(fmt::format("PrefsStore: progress is not being saved to {} ({}); it is kept in memory and "
                         "written once the file can be written again",
                         mPath.string(), reason));
}

// The pointer leads into mValues and holds only until that key is erased or the map is cleared;
// the getters use it at once.
const PrefsStore::Value* PrefsStore::Find(std::string_view key) const {
    const auto found = mValues.find(key);
    return found != mValues.end() ? &found->second : nullptr;
}

void PrefsStore::WarnUnreadable(std::string_view key, const char* wanted) const {
    if (mWarned.contains(key)) return;
    mWarned.emplace(key);
    LogWarning(fmt::format("PrefsStore: \"{}\" does not hold {}; the default is used", key, wanted));
}

// Types are matched strictly, with no conversion: a key set with SetFloat to 3.0 gives
// defaultValue here, plus the one warning. A missing key gives the default silently. GetFloat and
// GetString follow the same pattern.
int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const Value* value = Find(key);
    if (value == nullptr) return defaultValue;
    if (const int32_t* stored = std::get_if<int32_t>(value)) return *stored;
    WarnUnreadable(key, "a whole number");
    return defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    if (value == nullptr) return defaultValue;
    if (const float* stored = std::get_if<float>(value)) return *stored;
    WarnUnreadable(key, "a number");
    return defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    if (value == nullptr) return std::string(defaultValue);
    if (const std::string* stored = std::get_if<std::string>(value)) return *stored;
    WarnUnreadable(key, "a text");
    return std::string(defaultValue);
}

bool PrefsStore::HasInt(std::string_view key) const {
    const Value* value = Find(key);
    return value != nullptr && std::holds_alternative<int32_t>(*value);
}

void PrefsStore::SetInt(std::string_view key, int32_t value) { Write(key, Value(value)); }

void PrefsStore::SetFloat(std::string_view key, float value) { Write(key, Value(value)); }

void PrefsStore::SetString(std::string_view key, std::string_view value) { Write(key, Value(std::string(value))); }

bool PrefsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void PrefsStore::ForEachKey(const std::function<void(std::string_view)>& visit) const {
    // The views point at the map's own keys and the order is unspecified. The visitor must not add
    // or delete keys, as that can invalidate the iteration.
    for (const auto& [key, value] : mValues) visit(key);
}

// Memory changes first, so a failed database write never loses the value for this session. The
// setters return nothing; a failure shows through IsSaving and the log.
void PrefsStore::Write(std::string_view key, const Value& value) {
    const auto found = mValues.find(key);
    if (found != mValues.end()) {
        // An equal value of the same type starts no transaction. Int 5 and float 5.0 are different
        // alternatives, so going from one to the other is written.
        if (found->second == value) return;
        found->second = value;
    } else {
        mValues.emplace(std::string(key), value);
    }
    // The key now holds a good value, so a later read under a wrong type may warn again.
    if (const auto warned = mWarned.find(key); warned != mWarned.end()) mWarned.erase(warned);
    if (mDb == nullptr || !mSaving || mNeedsRewrite) {
        // While the file lags behind, a single row is not worth writing: the next rewrite sends
        // the whole map. A store without a path has nothing to catch up with, so the flag stays
        // false.
        mNeedsRewrite = !mPath.empty();
        return;
    }
    int code = BeginIfNeeded();
    if (code == SQLITE_OK) code = Upsert(key, value);
    if (code != SQLITE_OK) {
        mNeedsRewrite = true;
        StopSaving(fmt::format("{}, writing \"{}\"", Describe(code, mDb), key));
    }
}

// Runs inside the transaction its callers have begun. The bindings point straight at the key and
// text without copying, which holds because the step and the clearing both happen before
// returning.
int PrefsStore::Upsert(std::string_view key, const Value& value) {
    // Reported as success without a write, so the row in the file stays as it was instead of being
    // replaced by a default.
    if (std::holds_alternative<Unreadable>(value)) return SQLITE_OK;
    if (const int injected = Fault(Step::Write)) return injected;
    sqlite3_bind_text(mUpsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int32_t* number = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(mUpsert, 2, kTypeInt);
        sqlite3_bind_int(mUpsert, 3, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        sqlite3_bind_int(mUpsert, 2, kTypeFloat);
        sqlite3_bind_double(mUpsert, 3, *real);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_int(mUpsert, 2, kTypeString);
        sqlite3_bind_text(mUpsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    const int result = sqlite3_step(mUpsert);
    sqlite3_reset(mUpsert);
    sqlite3_clear_bindings(mUpsert);
    // A statement that returns no rows finishes with SQLITE_DONE; it is mapped to SQLITE_OK so
    // that callers have one success code to test.
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

int PrefsStore::DeleteRow(std::string_view key) {
    if (const int injected = Fault(Step::Write)) return injected;
    sqlite3_bind_text(mDelete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int result = sqlite3_step(mDelete);
    sqlite3_reset(mDelete);
    sqlite3_clear_bindings(mDelete);
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

void PrefsStore::DeleteKey(std::string_view key) {
    const auto found = mValues.find(key);
    if (found == mValues.end()) return;
    mValues.erase(found);
    if (mPath.empty()) return;
    // Remembered even when the row is deleted right away: if the transaction is rolled back the
    // row returns, and RewriteAll needs the key to delete it again. Commit clears the set.
    mDeleted.emplace(key);
    if (mDb == nullptr || !mSaving || mNeedsRewrite) {
        mNeedsRewrite = true;
        return;
    }
    int code = BeginIfNeeded();
    if (code == SQLITE_OK) code = DeleteRow(key);
    if (code != SQLITE_OK) {
        mNeedsRewrite = true;
        StopSaving(fmt::format("{}, deleting \"{}\"", Describe(code, mDb), key));
    }
}

void PrefsStore::DeleteAll() {
    mValues.clear();
    mWarned.clear();
    if (mPath.empty()) return;
    // Single deletions are covered by the flag set next, which makes RewriteAll empty the table
    // before it writes the values set since.
    mDeleted.clear();
    mDeletedAll = true;
    if (mDb == nullptr || !mSaving || mNeedsRewrite) {
        mNeedsRewrite = true;
        return;
    }
    int code = BeginIfNeeded();
    if (code == SQLITE_OK) code = Fault(Step::Write);
    if (code == SQLITE_OK) code = Exec("DELETE FROM prefs");
    if (code != SQLITE_OK) {
        mNeedsRewrite = true;
        StopSaving(Describe(code, mDb) + ", deleting every entry");
    }
}

int PrefsStore::Commit() {
    if (!mInTransaction) return SQLITE_OK;
    int code = Fault(Step::Commit);
    if (code == SQLITE_OK) code = Exec("COMMIT");
    if (code != SQLITE_OK) {
        // The file keeps its last committed state; what memory holds is written again later.
        if (sqlite3_get_autocommit(mDb) == 0) Exec("ROLLBACK");
        mInTransaction = false;
        mNeedsRewrite = true;
        return code;
    }
    mInTransaction = false;
    // Deletions are forgotten only once they are committed; dropping them earlier would let
    // deleted rows come back after a failure.
    mDeleted.clear();
    mDeletedAll = false;
    return SQLITE_OK;
}

int PrefsStore::RewriteAll() {
    // A failed single write leaves its transaction open. Rolling it back starts the rewrite from
    // the last committed state.
    if (mInTransaction) {
        Exec("ROLLBACK");
        mInTransaction = false;
    }
    int code = BeginIfNeeded();
    if (code == SQLITE_OK && mDeletedAll) {
        code = Fault(Step::Write);
        if (code == SQLITE_OK) code = Exec("DELETE FROM prefs");
    }
    for (auto it = mDeleted.begin(); code == SQLITE_OK && it != mDeleted.end(); ++it) {
        // A key deleted and then set again needs no delete. With "gold" deleted and then set to 7,
        // this skips it and the upsert below writes 7.
        if (!mValues.contains(*it)) code = DeleteRow(*it);
    }
    for (auto it = mValues.begin(); code == SQLITE_OK && it != mValues.end(); ++it) {
        code = Upsert(it->first, it->second);
    }
    if (code != SQLITE_OK && mInTransaction) {
        Exec("ROLLBACK");
        mInTransaction = false;
    }
    return code;
}

// Reopens the file if needed, then rewrites and commits everything. Failures return quietly
// because StopSaving has already logged the outage, and mSaving turns true only after the commit
// succeeds.
bool PrefsStore::RetrySaving() {
    if (mNeverWrite || mPath.empty()) return false;
    const Clock::time_point now = Clock::now();
    // A zero time point means no wait, which is how Close forces an attempt. Otherwise, with 5
    // seconds set, a failure at 10.0 makes a flush at 13.0 return false and one at 15.0 try again.
    if (mLastAttempt != Clock::time_point{} &&
        std::chrono::duration<double>(now - mLastAttempt).count() < mRetrySeconds) {
        return false;
    }
    mLastAttempt = now;
    if (mDb == nullptr) {
        std::string reason;
        if (OpenForWriting(false, reason) != SQLITE_OK) return false;
    }
    if (RewriteAll() != SQLITE_OK || Commit() != SQLITE_OK) return false;
    mNeedsRewrite = false;
    mSaving = true;
    LogInfo(fmt::format("PrefsStore: progress is being saved to {} again", mPath.string()));
    return true;
}

bool PrefsStore::Flush() {
    if (mPath.empty()) return true;
    if (!mSaving) return RetrySaving();
    if (mDb == nullptr) return false;
    int code = SQLITE_OK;
    // Reached while mSaving is still true, as after ReplaceCorrupt has put salvaged rows in
    // memory. The rewrite leaves its transaction open for the Commit below.
    if (mNeedsRewrite) {
        code = RewriteAll();
        if (code == SQLITE_OK) mNeedsRewrite = false;
    }
    if (code == SQLITE_OK) code = Commit();
    if (code != SQLITE_OK) {
        mNeedsRewrite = true;
        StopSaving(Describe(code, mDb) + ", committing");
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> PrefsStore::KeepCopy(std::string_view tag) {
    if (mPath.empty()) return std::nullopt;
    const std::filesystem::path copy = FreeName(mPath.string() + "." + std::string(tag));
    std::error_code error;
    // VACUUM INTO cannot run inside a transaction, so the flush is needed for that as well as for
    // including pending writes. If it fails, control goes on to the plain file copy below.
    if (mDb != nullptr && mSaving && Flush()) {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(mDb, "VACUUM INTO ?1", -1, &statement, nullptr);
        if (code == SQLITE_OK) {
            const std::string target = copy.string();
            sqlite3_bind_text(statement, 1, target.c_str(), -1, SQLITE_TRANSIENT);
            code = sqlite3_step(statement);
        }
        sqlite3_finalize(statement);
        if (code == SQLITE_DONE) return copy;
        LogError(fmt::format("PrefsStore: could not keep a copy of {} at {}: {}", mPath.string(), copy.string(),
                             Describe(code, mDb)));
        return std::nullopt;
    }
    // Not writable now: the file on disk is still the last committed state; copy it as it is.
    if (!mPath.empty() && std::filesystem::copy_file(mPath, copy, error)) {
        const std::filesystem::path wal = mPath.string() + "-wal";
        // Commits may still sit in the write-ahead log and not in the main file, so the log is
        // copied under the matching name for SQLite to find beside the copy.
        if (std::filesystem::exists(wal, error)) std::filesystem::copy_file(wal, copy.string() + "-wal", error);
        return copy;
    }
    LogError(fmt::format("PrefsStore: could not keep a copy of {} at {}: {}", mPath.string(), copy.string(),
                         error ? error.message() : "no file"));
    return std::nullopt;
}

}  // namespace engine
