#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The key-value preferences store that holds all of the player's progress: 32-bit ints, floats
// and texts by key. One SQLite file in WAL mode with one table. Reads come from an in-memory
// copy; writes go to that copy and to an open transaction, and Flush commits the transaction, so
// a crash at any moment leaves the last flushed state whole (later writes may be lost).
// Owned by the app's engine context; not thread-safe (main thread only).
class PrefsStore {
public:
    static constexpr std::string_view kDefaultFileName = "prefs.db";

    // A store on no file at all; everything works, nothing is kept.
    PrefsStore() = default;
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // For tests: same as a default-constructed store.
    static PrefsStore InMemory() { return PrefsStore(); }

    // Flushes and closes any open file, then opens (or creates) the store at path and loads it.
    // A file that is not a readable, intact store is renamed to "<name>.corrupt-<unix seconds>"
    // (never deleted), an error naming it is logged and a fresh store is created in its place.
    // Returns false only when no file can be used at all; the store then keeps working in memory.
    [[nodiscard]] bool Open(const std::filesystem::path& path);
    bool IsOpen() const { return mDb != nullptr; }
    const std::filesystem::path& Path() const { return mPath; }

    // A key stored under another type reads as missing and gives the default.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Commits the writes since the last flush as one transaction. False (and an error logged)
    // when the commit failed; the values stay in memory and the next flush tries again.
    bool Flush();

private:
    using Value = std::variant<int32_t, float, std::string>;

    // Lets find() take a string_view, so reading a key allocates nothing.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };

    bool TryOpen(const std::filesystem::path& path, std::string& error);
    void Close();
    void MoveAside(const std::filesystem::path& path, const std::string& reason);
    bool Execute(const char* sql);
    bool BeginIfNeeded();
    void Write(std::string_view key, const Value& value);
    bool Upsert(std::string_view key, const Value& value);
    // Replaces the table's content with the memory copy, after a failed write or commit.
    bool RewriteAll();
    const Value* Find(std::string_view key) const;

    std::unordered_map<std::string, Value, KeyHash, KeyEqual> mValues;
    std::filesystem::path mPath;
    sqlite3* mDb = nullptr;
    sqlite3_stmt* mUpsert = nullptr;
    sqlite3_stmt* mDelete = nullptr;
    bool mInTransaction = false;
    bool mNeedsRewrite = false;
};

}  // namespace engine
