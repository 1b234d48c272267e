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

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

int TypeOf(const std::variant<int32_t, float, std::string>& value) {
    switch (value.index()) {
    case 0: return kTypeInt;
    case 1: return kTypeFloat;
    default: return kTypeString;
    }
}

std::string SqliteError(sqlite3* db) { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

// The first row of a one-column pragma, or the error text.
std::string PragmaText(sqlite3* db, const char* sql, bool& ok) {
    sqlite3_stmt* statement = nullptr;
    ok = false;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        return SqliteError(db);
    }
    std::string text;
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) {
        const unsigned char* value = sqlite3_column_text(statement, 0);
        text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
        ok = true;
    } else {
        text = SqliteError(db);
    }
    sqlite3_finalize(statement);
    return text;
}

}  // namespace

PrefsStore::~PrefsStore() { Close(); }

bool PrefsStore::Open(const std::filesystem::path& path) {
    Close();
    mValues.clear();
    mPath = path;

    std::error_code ignored;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    std::string error;
    if (TryOpen(path, error)) {
        return true;
    }
    MoveAside(path, error);
    mValues.clear();
    if (TryOpen(path, error)) {
        return true;
    }
    LogError(fmt::format("PrefsStore: cannot create {} ({}); preferences are kept in memory only", path.string(),
                         error));
    mValues.clear();
    return false;
}

bool PrefsStore::TryOpen(const std::filesystem::path& path, std::string& error) {
    if (sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = SqliteError(mDb);
        Close();
        return false;
    }
    bool ok = false;
    // The first statement is where a file that is not a database shows itself.
    const std::string integrity = PragmaText(mDb, "PRAGMA integrity_check", ok);
    if (!ok || integrity != "ok") {
        error = ok ? "integrity check: " + integrity : integrity;
        Close();
        return false;
    }
    const std::string journal = PragmaText(mDb, "PRAGMA journal_mode=WAL", ok);
    if (!ok || journal != "wal") {
        error = "cannot switch to WAL: " + journal;
        Close();
        return false;
    }
    // In WAL mode NORMAL survives any crash of the process (only a power cut may lose the last
    // commits), and it makes a flush cheap enough to follow every write.
    if (!Execute("PRAGMA synchronous=NORMAL") || !Execute(kCreateTable)) {
        error = SqliteError(mDb);
        Close();
        return false;
    }

    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(mDb, "SELECT key, type, value FROM prefs", -1, &select, nullptr) != SQLITE_OK) {
        error = SqliteError(mDb);
        Close();
        return false;
    }
    int skipped = 0;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(select)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText != nullptr ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        const int type = sqlite3_column_int(select, 1);
        const int storage = sqlite3_column_type(select, 2);
        if (type == kTypeInt && storage == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(select, 2);
            if (value >= INT32_MIN && value <= INT32_MAX) {
                mValues.insert_or_assign(std::move(key), Value(static_cast<int32_t>(value)));
                continue;
            }
        } else if (type == kTypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            mValues.insert_or_assign(std::move(key), Value(static_cast<float>(sqlite3_column_double(select, 2))));
            continue;
        } else if (type == kTypeFloat && storage == SQLITE_NULL) {
            // SQLite stores a NaN as NULL.
            mValues.insert_or_assign(std::move(key), Value(std::numeric_limits<float>::quiet_NaN()));
            continue;
        } else if (type == kTypeString && storage == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            mValues.insert_or_assign(
                std::move(key),
                Value(std::string(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 2)))));
            continue;
        }
        ++skipped;
    }
    sqlite3_finalize(select);
    if (result != SQLITE_DONE) {
        error = SqliteError(mDb);
        Close();
        return false;
    }
    if (skipped > 0) {
        LogWarning(fmt::format("PrefsStore: skipped {} unreadable entries in {}", skipped, path.string()));
    }

    if (sqlite3_prepare_v2(mDb, kUpsert, -1, &mUpsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(mDb, kDelete, -1, &mDelete, nullptr) != SQLITE_OK) {
        error = SqliteError(mDb);
        Close();
        return false;
    }
    return true;
}

void PrefsStore::Close() {
    if (mDb == nullptr) {
        return;
    }
    Flush();
    sqlite3_finalize(mUpsert);
    sqlite3_finalize(mDelete);
    mUpsert = nullptr;
    mDelete = nullptr;
    sqlite3_close_v2(mDb);
    mDb = nullptr;
    mInTransaction = false;
    mNeedsRewrite = false;
}

void PrefsStore::MoveAside(const std::filesystem::path& path, const std::string& reason) {
    const int64_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string base = path.string() + ".corrupt-" + std::to_string(seconds);
    std::filesystem::path aside = base;
    std::error_code error;
    // Two failures within one second must not overwrite the first copy.
    for (int n = 2; std::filesystem::exists(aside, error) && n < 1000; ++n) {
        aside = base + "-" + std::to_string(n);
    }
    std::filesystem::rename(path, aside, error);
    if (error) {
        LogError(fmt::format("PrefsStore: {} cannot be used ({}) and could not be moved aside: {}", path.string(),
                             reason, error.message()));
        return;
    }
    // A journal left beside the old file would be replayed into the fresh store, so it goes too.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path companion = path.string() + suffix;
        if (std::filesystem::exists(companion, error)) {
            std::filesystem::rename(companion, aside.string() + suffix, error);
        }
    }
    LogError(fmt::format("PrefsStore: {} cannot be used ({}); moved it to {} and started a fresh store",
                         path.string(), reason, aside.string()));
}

bool PrefsStore::Execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(mDb, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        LogError(fmt::format("PrefsStore: \"{}\" failed on {}: {}", sql, mPath.string(),
                             message != nullptr ? message : "unknown error"));
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool PrefsStore::BeginIfNeeded() {
    if (!mInTransaction) {
        mInTransaction = Execute("BEGIN");
    }
    return mInTransaction;
}

const PrefsStore::Value* PrefsStore::Find(std::string_view key) const {
    const auto found = mValues.find(key);
    return found != mValues.end() ? &found->second : nullptr;
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const Value* value = Find(key);
    const int32_t* stored = value != nullptr ? std::get_if<int32_t>(value) : nullptr;
    return stored != nullptr ? *stored : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    const float* stored = value != nullptr ? std::get_if<float>(value) : nullptr;
    return stored != nullptr ? *stored : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const std::string* stored = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return stored != nullptr ? *stored : std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, int32_t value) { Write(key, Value(value)); }

void PrefsStore::SetFloat(std::string_view key, float value) { Write(key, Value(value)); }

void PrefsStore::SetString(std::string_view key, std::string_view value) { Write(key, Value(std::string(value))); }

bool PrefsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void PrefsStore::Write(std::string_view key, const Value& value) {
    const auto found = mValues.find(key);
    if (found != mValues.end()) {
        if (found->second == value) {
            return;
        }
        found->second = value;
    } else {
        mValues.emplace(std::string(key), value);
    }
    if (mDb == nullptr || mNeedsRewrite || !BeginIfNeeded()) {
        mNeedsRewrite = mDb != nullptr;
        return;
    }
    if (!Upsert(key, value)) {
        LogError(fmt::format("PrefsStore: writing {} to {} failed: {}", key, mPath.string(), SqliteError(mDb)));
        mNeedsRewrite = true;
    }
}

bool PrefsStore::Upsert(std::string_view key, const Value& value) {
    sqlite3_bind_text(mUpsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(mUpsert, 2, TypeOf(value));
    if (const int32_t* number = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(mUpsert, 3, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        sqlite3_bind_double(mUpsert, 3, *real);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(mUpsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    const int result = sqlite3_step(mUpsert);
    sqlite3_reset(mUpsert);
    sqlite3_clear_bindings(mUpsert);
    return result == SQLITE_DONE;
}

void PrefsStore::DeleteKey(std::string_view key) {
    const auto found = mValues.find(key);
    if (found == mValues.end()) {
        return;
    }
    mValues.erase(found);
    if (mDb == nullptr || mNeedsRewrite || !BeginIfNeeded()) {
        mNeedsRewrite = mDb != nullptr;
        return;
    }
    sqlite3_bind_text(mDelete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(mDelete) != SQLITE_DONE) {
        LogError(fmt::format("PrefsStore: deleting {} from {} failed: {}", key, mPath.string(), SqliteError(mDb)));
        mNeedsRewrite = true;
    }
    sqlite3_reset(mDelete);
    sqlite3_clear_bindings(mDelete);
}

void PrefsStore::DeleteAll() {
    mValues.clear();
    if (mDb == nullptr || !BeginIfNeeded() || !Execute("DELETE FROM prefs")) {
        mNeedsRewrite = mDb != nullptr;
        return;
    }
    // The table is now exactly the (empty) memory copy.
    mNeedsRewrite = false;
}

bool PrefsStore::Flush() {
    if (mDb == nullptr) {
        return true;
    }
    if (mNeedsRewrite && !RewriteAll()) {
        return false;
    }
    if (!mInTransaction) {
        return true;
    }
    if (!Execute("COMMIT")) {
        // A commit that failed may have rolled the transaction back; then the file no longer
        // holds what memory holds, and the next flush writes everything again.
        if (sqlite3_get_autocommit(mDb) != 0) {
            mInTransaction = false;
            mNeedsRewrite = true;
        }
        return false;
    }
    mInTransaction = false;
    return true;
}

bool PrefsStore::RewriteAll() {
    if (mInTransaction) {
        Execute("ROLLBACK");
        mInTransaction = false;
    }
    mNeedsRewrite = false;
    if (!BeginIfNeeded() || !Execute("DELETE FROM prefs")) {
        mNeedsRewrite = true;
        return false;
    }
    for (const auto& [key, value] : mValues) {
        if (!Upsert(key, value)) {
            LogError(fmt::format("PrefsStore: rewriting {} failed: {}", mPath.string(), SqliteError(mDb)));
            Execute("ROLLBACK");
            mInTransaction = false;
            mNeedsRewrite = true;
            return false;
        }
    }
    return true;
}

}  // namespace engine
