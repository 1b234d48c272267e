#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/AssetRef.h"
#include "engine/assets/FieldSet.h"
#include "engine/assets/LoadContext.h"

namespace engine {

// What a resource path is looked up as; each kind has its own file extensions, tried in order.
enum class ResourceKind {
    Record,    // .json: config records
    Template,  // .json
    Scene,     // .json
    Text,      // .txt, .csv, .json
    Sprite,    // .svg, .png
    Sound,     // .wav, .ogg
};

// Content by resource path ("Worlds/World1", no extension, "/"-separated) under the assets
// folder. One instance is owned by the app's engine context; tests make their own over a temporary
// folder. Main thread only. Every failure is logged as "Asset error: ..." and answered with
// nothing; no call throws.
class Resources {
public:
    explicit Resources(std::filesystem::path root);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    [[nodiscard]] const std::filesystem::path& Root() const { return mRoot; }

    // root/<path>.<ext> for the first of the kind's extensions that names a regular file. An
    // invalid path (see IsValidResourcePath) is logged and finds nothing; a missing one is not
    // logged, since asking is how callers test for optional content.
    [[nodiscard]] std::optional<std::filesystem::path> Find(std::string_view path, ResourceKind kind) const;
    [[nodiscard]] bool Exists(std::string_view path, ResourceKind kind) const;
    // Resource paths ("Folder/Name") of the kind's files directly in folder ("" is the root),
    // ordered by byte comparison of the file names. That order is binding: a world's objects come
    // in it. A name present with two extensions is listed once.
    [[nodiscard]] std::vector<std::string> List(std::string_view folder, ResourceKind kind) const;
    // The last segment, "Worlds/World1" -> "World1".
    [[nodiscard]] static std::string AssetName(std::string_view path);

    // The text of a .txt, .csv or .json resource; nothing (logged) when missing or unreadable.
    [[nodiscard]] std::optional<std::string> LoadText(std::string_view path) const;
    // root/<path>.json, parsed once and cached until ClearCache; the pointer stays valid until
    // then. nullptr (logged once, "Asset error: <file>: <parser message>") when missing or broken.
    [[nodiscard]] const nlohmann::json* LoadJson(std::string_view path);

    // The config record at path, read through FieldsOf<T>() and cached: the same immutable object
    // every time, alive until ClearCache. Bad field values are logged and keep their defaults; the
    // record still loads. nullptr (logged once) when the file is missing, broken, not an object, or
    // its "$type" is not T::kTypeName. T must be default-constructible.
    template <class T>
    [[nodiscard]] const T* Load(std::string_view path);
    template <class T>
    [[nodiscard]] const T* Load(const AssetRef<T>& ref) {
        return ref.IsEmpty() ? nullptr : Load<T>(ref.Path());
    }
    // Every record of type T directly in folder, in List order. A file whose "$type" names another
    // type is skipped silently (folders may mix types); one without "$type" counts as T.
    template <class T>
    [[nodiscard]] std::vector<const T*> LoadAll(std::string_view folder);

    [[nodiscard]] std::filesystem::path StreamingAssetsPath() const;
    // The whole file root/StreamingAssets/<name> (name with its extension, e.g. "AppInfo.txt").
    // Nothing when missing, unreadable or an invalid name; not logged, the caller reports its own
    // error status.
    [[nodiscard]] std::optional<std::string> ReadStreamingFile(std::string_view name) const;

    // Drops every cached JSON document and record; earlier pointers dangle. For tests and tools.
    void ClearCache();

    // The "$type" a record type declares, or nullptr for a type without kTypeName (no type test).
    template <class T>
    static constexpr const char* RecordTypeName() {
        if constexpr (requires { T::kTypeName; }) {
            return T::kTypeName;
        } else {
            return nullptr;
        }
    }

private:
    // Type-erased owner of one cached record.
    struct RecordSlot {
        virtual ~RecordSlot();
    };
    template <class T>
    struct TypedSlot final : RecordSlot {
        T value{};
    };
    struct CachedRecord {
        std::unique_ptr<RecordSlot> slot;  // null for a failed load, so it is logged only once
        const void* value = nullptr;
    };
    using RecordKey = std::pair<std::string, std::type_index>;

    // The document for a record of typeName (nullptr: no type test), after the object and type
    // tests; sets ctx.file. Logs and returns nullptr on failure.
    const nlohmann::json* RecordJson(std::string_view path, const char* typeName, LoadContext& ctx);
    std::vector<std::string> ListRecordsOfType(std::string_view folder, const char* typeName);
    const CachedRecord* FindRecord(std::string_view path, std::type_index type) const;
    void StoreRecord(std::string_view path, std::type_index type, CachedRecord record);

    std::filesystem::path mRoot;
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> mJson;
    std::map<RecordKey, CachedRecord> mRecords;
};

template <class T>
const T* Resources::Load(std::string_view path) {
    const std::type_index type(typeid(T));
    if (const CachedRecord* cached = FindRecord(path, type)) {
        return static_cast<const T*>(cached->value);
    }
    CachedRecord record;
    LoadContext ctx;
    if (const nlohmann::json* json = RecordJson(path, RecordTypeName<T>(), ctx)) {
        auto slot = std::make_unique<TypedSlot<T>>();
        ReadFields(*json, slot->value, ctx);
        record.value = &slot->value;
        record.slot = std::move(slot);
    }
    const T* result = static_cast<const T*>(record.value);
    StoreRecord(path, type, std::move(record));
    return result;
}

template <class T>
std::vector<const T*> Resources::LoadAll(std::string_view folder) {
    std::vector<const T*> records;
    for (const std::string& path : ListRecordsOfType(folder, RecordTypeName<T>())) {
        if (const T* record = Load<T>(path)) {
            records.push_back(record);
        }
    }
    return records;
}

}  // namespace engine
