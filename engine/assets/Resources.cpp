/*
 * Maps relative resource paths to files under mRoot and keeps parsed JSON documents and typed
 * records in two caches. Loading a record goes from FindRecord through RecordJson and LoadJson to
 * the file, and StoreRecord then keeps the outcome. A failure at a valid path is cached as null,
 * so it is neither retried nor logged again until ClearCache. Text and streaming files bypass both
 * caches and are read from disk on each call.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/assets/ResourcePath.h"
#include "engine/assets/Result.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kStreamingAssetsFolder = "StreamingAssets";
constexpr const char* kTypeKey = "$type";

// A view of one of the static arrays in ExtensionsOf; it owns nothing and can be copied freely.
struct KindExtensions {
    const char* const* names;
    std::size_t count;
};

// The order inside each array is a priority, because Find stops at the first file that exists:
// with both Logo.svg and Logo.png present, a Sprite lookup of "Logo" gives the .svg.
KindExtensions ExtensionsOf(ResourceKind kind) {
    static constexpr const char* kJson[] = {".json"};
    static constexpr const char* kText[] = {".txt", ".csv", ".json"};
    static constexpr const char* kSprite[] = {".svg", ".png"};
    static constexpr const char* kSound[] = {".wav", ".ogg"};
    switch (kind) {
    case ResourceKind::Record:
    case ResourceKind::Template:
    case ResourceKind::Scene: return {kJson, std::size(kJson)};
    case ResourceKind::Text: return {kText, std::size(kText)};
    case ResourceKind::Sprite: return {kSprite, std::size(kSprite)};
    case ResourceKind::Sound: return {kSound, std::size(kSound)};
    }
    // Reached only by a value outside the enumerators. The zero count makes the loops in Find and
    // List do nothing, so such a kind matches no file.
    return {kJson, 0};
}

void LogInvalidPath(std::string_view path) {
    LogError("Asset error: invalid resource path '" + PrintableResourcePath(path) + "'");
}

void LogAssetError(std::string_view file, std::string_view message) {
    std::string line = "Asset error: ";
    line += file;
    line += ": ";
    line += message;
    LogError(line);
}

bool IsRegularFile(const fs::path& path) {
    // The error_code overload turns a missing file or a failed query into false instead of an
    // exception.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

Result<std::string> ReadWholeFile(const fs::path& path) {
    // Binary mode keeps the bytes as stored; text mode would translate line endings on Windows.
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return Result<std::string>::Fail("cannot open");
    }
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    } catch (...) {
        return Result<std::string>::Fail("cannot read");
    }
    // Reaching the end of the file does not set badbit, so this picks out real read errors and an
    // empty file still succeeds with an empty string.
    if (stream.bad()) {
        return Result<std::string>::Fail("cannot read");
    }
    return Result<std::string>::Ok(std::move(text));
}

// Only runs after the non-throwing parse failed, to get the parser's own description of where and
// why; every event is accepted, the first error is kept and stops the parse.
class ParseErrorCatcher final : public nlohmann::json_sax<json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const json::exception& exception) override {
        mMessage = exception.what();
        return false;
    }

    [[nodiscard]] const std::string& Message() const { return mMessage; }

private:
    // Stays as the message if the second parse ends without a parse_error event, so the log line
    // is never left without a reason.
    std::string mMessage = "parse error";
};

// Content files may carry // and /* */ comments.
constexpr bool kIgnoreComments = true;

Result<json> ParseJson(const std::string& text) {
    // With exceptions switched off, a syntax error yields a discarded value, which carries no
    // message. That is why the failure path below parses the text again.
    json document = json::parse(text, nullptr, false, kIgnoreComments);
    if (!document.is_discarded()) {
        return Result<json>::Ok(std::move(document));
    }
    ParseErrorCatcher catcher;
    (void)json::sax_parse(text, &catcher, json::input_format_t::json, true, kIgnoreComments);
    return Result<json>::Fail(catcher.Message());
}

}  // namespace

// The virtual destructor lets CachedRecord destroy a TypedSlot<T> without knowing T.
Resources::RecordSlot::~RecordSlot() = default;

Resources::Resources(std::filesystem::path root) : mRoot(std::move(root)) {}

// Defined here, where nlohmann::json is a complete type, because destroying mJson deletes the
// documents.
Resources::~Resources() = default;

std::optional<std::filesystem::path> Resources::Find(std::string_view path, ResourceKind kind) const {
    if (!IsValidResourcePath(path)) {
        LogInvalidPath(path);
        return std::nullopt;
    }
    const KindExtensions extensions = ExtensionsOf(kind);
    for (std::size_t i = 0; i < extensions.count; ++i) {
        std::string file(path);
        // Appended as text, so a dot in the name survives: "Map.v2" becomes "Map.v2.json", where
        // replace_extension would drop ".v2".
        file += extensions.names[i];
        fs::path candidate = mRoot / file;
        if (IsRegularFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool Resources::Exists(std::string_view path, ResourceKind kind) const { return Find(path, kind).has_value(); }

// Works in three steps: collect the matching files, sort them by file name, then strip the
// extensions and drop repeats.
std::vector<std::string> Resources::List(std::string_view folder, ResourceKind kind) const {
    std::vector<std::string> paths;
    if (!IsValidResourceFolder(folder)) {
        LogInvalidPath(folder);
        return paths;
    }
    const KindExtensions extensions = ExtensionsOf(kind);
    struct Entry {
        std::string fileName;
        std::size_t stemLength;
    };
    std::vector<Entry> entries;
    try {
        std::error_code error;
        const fs::path directory = folder.empty() ? mRoot : mRoot / std::string(folder);
        // A folder that is missing or cannot be opened sets error and the result is an empty list,
        // with nothing logged. An error in mid-walk ends the loop but keeps the entries found so
        // far.
        for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
            std::error_code typeError;
            if (!it->is_regular_file(typeError)) {
                continue;
            }
            std::string fileName = it->path().filename().string();
            const std::string extension = it->path().extension().string();
            for (std::size_t i = 0; i < extensions.count; ++i) {
                // An exact, case-sensitive match, so "World1.JSON" is not listed.
                if (extension == extensions.names[i]) {
                    // Must be computed before fileName is moved from. "World1.json" gives 11 - 5 =
                    // 6, the length of "World1".
                    const std::size_t stemLength = fileName.size() - extension.size();
                    entries.push_back({std::move(fileName), stemLength});
                    break;
                }
            }
        }
    } catch (...) {
        // directory_iterator only throws on allocation failure with an error_code; keep what we have.
    }
    // Compares names with their extensions, which can differ from ordering the bare paths:
    // "A-1.json" sorts before "A.json" because '-' is less than '.', although "A" alone would
    // precede "A-1".
    std::sort(entries.begin(), entries.end(),
              [](const Entry& left, const Entry& right) { return left.fileName < right.fileName; });
    std::set<std::string, std::less<>> seen;
    for (const Entry& entry : entries) {
        std::string path = folder.empty() ? std::string() : std::string(folder) + "/";
        path.append(entry.fileName, 0, entry.stemLength);
        // Drops names that Find would refuse, such as one containing a control character, and the
        // second of two files that share a stem: Logo.png and Logo.svg both give "Logo".
        if (IsValidResourcePath(path) && seen.insert(path).second) {
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

std::string Resources::AssetName(std::string_view path) { return ResourceAssetName(path); }

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    const std::optional<fs::path> file = Find(path, ResourceKind::Text);
    if (!file) {
        // Find has already logged an invalid path, so only a valid but missing one is reported
        // here.
        if (IsValidResourcePath(path)) {
            LogAssetError(path, "no such text resource");
        }
        return std::nullopt;
    }
    Result<std::string> text = ReadWholeFile(*file);
    if (!text) {
        LogAssetError(file->filename().string(), text.Error());
        return std::nullopt;
    }
    return std::move(text).Value();
}

// A cached null is a remembered failure and comes back without another log line.
const nlohmann::json* Resources::LoadJson(std::string_view path) {
    if (const auto cached = mJson.find(path); cached != mJson.end()) {
        return cached->second.get();
    }
    if (!IsValidResourcePath(path)) {
        // Not cached: a hostile name must not grow the cache.
        LogInvalidPath(path);
        return nullptr;
    }
    std::unique_ptr<json> document;
    const std::string fileName = std::string(path) + ".json";
    // Record stands for any JSON document here, since Template and Scene use the same single
    // extension.
    if (const std::optional<fs::path> file = Find(path, ResourceKind::Record)) {
        Result<std::string> text = ReadWholeFile(*file);
        if (!text) {
            LogAssetError(fileName, text.Error());
        } else if (Result<json> parsed = ParseJson(text.Value()); !parsed) {
            LogAssetError(fileName, parsed.Error());
        } else {
            document = std::make_unique<json>(std::move(parsed).Value());
        }
    } else {
        LogAssetError(fileName, "no such file");
    }
    // Taken before the move below. Moving the unique_ptr leaves the document at its address, so
    // the pointer stays good once the map owns it.
    const json* result = document.get();
    mJson.emplace(std::string(path), std::move(document));
    return result;
}

// Only the shape and type failures found here raise ctx.errors; a missing or broken file is logged
// by LoadJson without being counted.
const nlohmann::json* Resources::RecordJson(std::string_view path, const char* typeName, LoadContext& ctx) {
    ctx.file = PrintableResourcePath(path) + ".json";
    const json* document = LoadJson(path);
    if (document == nullptr) {
        return nullptr;
    }
    if (!document->is_object()) {
        ReportAssetError(ctx, "a record must be a JSON object");
        return nullptr;
    }
    if (typeName != nullptr) {
        const auto found = document->find(kTypeKey);
        if (found != document->end()) {
            // get_ptr gives null when the value is not a string, so "$type": 5 fails the test just
            // as a wrong name does.
            const auto* actual = found->get_ptr<const std::string*>();
            if (actual == nullptr || *actual != typeName) {
                ReportAssetError(ctx, "type test failed: \"$type\" is " + DumpForLog(*found) + ", expected \"" +
                                          typeName + "\"");
                return nullptr;
            }
        }
    }
    return document;
}

// Filtering parses each listed file, but LoadJson caches the documents, so the Load that follows
// does not parse them again.
std::vector<std::string> Resources::ListRecordsOfType(std::string_view folder, const char* typeName) {
    std::vector<std::string> paths = List(folder, ResourceKind::Record);
    if (typeName == nullptr) {
        return paths;
    }
    std::erase_if(paths, [&](const std::string& path) {
        const json* document = LoadJson(path);
        if (document == nullptr || !document->is_object()) {
            return false;  // kept, so that Load reports why it is not a record
        }
        const auto found = document->find(kTypeKey);
        if (found == document->end()) {
            return false;
        }
        const auto* actual = found->get_ptr<const std::string*>();
        // Only a string naming another type removes the path. A non-string "$type" is kept, so
        // that Load logs the failed type test.
        return actual != nullptr && *actual != typeName;
    });
    return paths;
}

// Null means this path was never tried as this type; an entry whose value is null means it was
// tried and failed. The type is part of the key, so one file can be cached as several record
// types.
const Resources::CachedRecord* Resources::FindRecord(std::string_view path, std::type_index type) const {
    const auto found = mRecords.find(RecordKey(std::string(path), type));
    return found == mRecords.end() ? nullptr : &found->second;
}

void Resources::StoreRecord(std::string_view path, std::type_index type, CachedRecord record) {
    // Nothing usable is lost by returning: LoadJson refuses the same paths, so the record Load
    // passes in is an empty one.
    if (!IsValidResourcePath(path)) {
        return;  // hostile names are not cached
    }
    // Replacing an entry would destroy the old record and leave its pointers dangling; Load avoids
    // that by coming here only after FindRecord found none.
    mRecords.insert_or_assign(RecordKey(std::string(path), type), std::move(record));
}

std::filesystem::path Resources::StreamingAssetsPath() const { return mRoot / kStreamingAssetsFolder; }

std::optional<std::string> Resources::ReadStreamingFile(std::string_view name) const {
    if (!IsValidResourcePath(name)) {
        return std::nullopt;
    }
    // The name is used as given, with no extension tried or added.
    const fs::path file = StreamingAssetsPath() / std::string(name);
    if (!IsRegularFile(file)) {
        return std::nullopt;
    }
    Result<std::string> text = ReadWholeFile(file);
    if (!text) {
        return std::nullopt;
    }
    return std::move(text).Value();
}

// Remembered failures go too, so a file that was missing or broken is looked up, and if need be
// logged, afresh.
void Resources::ClearCache() {
    mRecords.clear();
    mJson.clear();
}

}  // namespace engine
