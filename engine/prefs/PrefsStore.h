#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The key-value preferences store that holds all of the player's progress: 32-bit ints, floats
// and texts by key. One SQLite file in WAL mode with one table. Reads come from an in-memory
// copy; writes go to that copy and to an open transaction, and Flush commits the transaction, so
// a crash at any moment leaves the last flushed state whole (later writes may be lost).
//
// What the store does with a file it cannot use:
// - SQLite says it is corrupt or not a database, or its integrity check fails: every row that can
//   still be read is carried over into a fresh file, and the old one is kept as
//   "<name>.corrupt-<unix seconds>"; the counts kept and lost are logged.
// - Anything else (a full disk, an I/O error, a read-only file or folder, a lock held by another
//   program): the file is left as it is, the game plays from a copy of its rows in memory, one
//   error line says that progress is not being saved, and the writes are retried every few
//   seconds until they land. A file whose rows could not even be read is never written over.
// Owned by the app's engine context; not thread-safe (main thread only).
class PrefsStore {
public:
    static constexpr std::string_view kDefaultFileName = "prefs.db";
    static constexpr double kDefaultRetrySeconds = 5.0;

    // Where a fault hook is asked; see SetFaultHook.
    enum class Step { Open, Write, Commit };
    // Returns 0, or an SQLite result code (SQLITE_FULL, SQLITE_IOERR, SQLITE_READONLY, SQLITE_BUSY,
    // ...) that the store then meets at that step as if SQLite had returned it, without touching
    // the file. The store's seam for faults that file modes cannot make (tests run as root).
    using FaultHook = std::function<int(Step)>;

    // A store on no file at all; everything works, nothing is kept.
    PrefsStore() = default;
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // For tests: same as a default-constructed store.
    static PrefsStore InMemory() { return PrefsStore(); }

    // Flushes and closes any open file, then opens (or creates) the store at path and loads it.
    // True when the file is in use and writes are being saved; false when the store plays from
    // memory for now (the reason was logged once).
    [[nodiscard]] bool Open(const std::filesystem::path& path);
    bool IsOpen() const { return mDb != nullptr; }
    // False while writes cannot reach the file.
    bool IsSaving() const { return mSaving; }
    const std::filesystem::path& Path() const { return mPath; }

    void SetFaultHook(FaultHook hook) { mFaultHook = std::move(hook); }
    // Least time between two attempts to write again after a failure; 0 retries on every flush.
    void SetRetryInterval(double seconds) { mRetrySeconds = seconds; }

    // A key stored under another type, or whose row could not be read, gives the default and a
    // warning (once per key).
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // True when the key holds an integer (no warning otherwise).
    bool HasInt(std::string_view key) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    int KeyCount() const { return static_cast<int>(mValues.size()); }
    // Calls visit for every key held.
    void ForEachKey(const std::function<void(std::string_view)>& visit) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Commits the writes since the last flush as one transaction. False while writes cannot be
    // saved; the values stay in memory and a later flush writes them.
    bool Flush();

    // Keeps a copy of the store as it is now beside the file, as "<name>.<tag>" ("-<n>" added
    // when taken): the file's own rows after committing the pending writes. Returns the copy's
    // path, or nothing (and an error logged) when no copy could be made.
    std::optional<std::filesystem::path> KeepCopy(std::string_view tag);

private:
    // A row whose type column and value disagree, or whose value does not fit its type. Kept so
    // the key still counts as present; never written back.
    struct Unreadable {
        bool operator==(const Unreadable&) const = default;
    };
    using Value = std::variant<int32_t, float, std::string, Unreadable>;

    // Lets find() take a string_view, so reading a key allocates nothing.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };
    using ValueMap = std::unordered_map<std::string, Value, KeyHash, KeyEqual>;

    // Opens mPath for writing; loads its rows into mValues when loadRows. An SQLite result code and
    // a reason on failure (integrity failures come back as SQLITE_CORRUPT).
    int OpenForWriting(bool loadRows, std::string& reason);
    void Close();
    void Finalize();
    int Fault(Step step) const;
    int Exec(const char* sql);
    int BeginIfNeeded();
    void Write(std::string_view key, const Value& value);
    int Upsert(std::string_view key, const Value& value);
    int DeleteRow(std::string_view key);
    int Commit();
    // Makes the file hold what memory holds: pending deletions, then every readable value.
    int RewriteAll();
    // Stops writing to the file for now and logs why, once until writes land again.
    void StopSaving(std::string_view reason);
    bool RetrySaving();
    // Carries over what can be read of a corrupt file, moves it aside and starts a fresh one.
    bool ReplaceCorrupt(const std::string& reason);
    const Value* Find(std::string_view key) const;
    void WarnUnreadable(std::string_view key, const char* wanted) const;

    ValueMap mValues;
    // Deleted since the last commit, for a rewrite after a failure.
    std::unordered_set<std::string, KeyHash, KeyEqual> mDeleted;
    bool mDeletedAll = false;
    mutable std::unordered_set<std::string, KeyHash, KeyEqual> mWarned;
    std::filesystem::path mPath;
    sqlite3* mDb = nullptr;
    sqlite3_stmt* mUpsert = nullptr;
    sqlite3_stmt* mDelete = nullptr;
    FaultHook mFaultHook;
    double mRetrySeconds = kDefaultRetrySeconds;
    std::chrono::steady_clock::time_point mLastAttempt{};
    bool mInTransaction = false;
    bool mNeedsRewrite = false;
    bool mSaving = true;
    // The file exists but its rows could not be read: writing to it would lose them.
    bool mNeverWrite = false;
};

}  // namespace engine
