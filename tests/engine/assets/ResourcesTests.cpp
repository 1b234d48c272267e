/*
 * Runs the resource loader against real files in a temporary folder, covering records, text,
 * sprites, sounds and streaming files. Callers pass a path relative to the root without an
 * extension; the loader checks it, finds the file by resource kind, parses it and fills a struct
 * through its declared fields. Loaded records are cached and handed out as pointers, so repeated
 * loads must give the same address until the cache is cleared. Failures are remembered as well,
 * which keeps a repeated request from logging again. Tests write their files first and then create
 * the loader on the same root.
 */
#include "engine/assets/Resources.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/assets/ResourcePath.h"
#include "engine/log/LogCapture.h"

namespace resources_test {

struct RoomConfig {
    // Compared with the file's "$type" text. A file without that key is accepted as whatever type
    // is asked for.
    static constexpr const char* kTypeName = "RoomConfig";
    int Difficulty = 1;
    std::string Title = "room";
    std::vector<int> Exits;

    static void DeclareFields(engine::FieldSet<RoomConfig>& fields) {
        fields.Add("difficulty", &RoomConfig::Difficulty).Add("title", &RoomConfig::Title).Add("exits", &RoomConfig::Exits);
    }
};

// Holds rooms in two ways: FirstRoom refers to another file, while Rooms are stored inline and
// loaded along with the world.
struct WorldConfig {
    static constexpr const char* kTypeName = "WorldConfig";
    std::string Name;
    // Reading the world fills in only the path; the room is obtained by a separate Load call with
    // this reference.
    engine::AssetRef<RoomConfig> FirstRoom;
    std::vector<RoomConfig> Rooms;

    static void DeclareFields(engine::FieldSet<WorldConfig>& fields) {
        fields.Add("name", &WorldConfig::Name).Add("firstRoom", &WorldConfig::FirstRoom).Add("rooms", &WorldConfig::Rooms);
    }
};

namespace {

namespace fs = std::filesystem;

// A fresh assets folder per test, removed afterwards.
class ResourcesTests : public ::testing::Test {
protected:
    // The process id and test name keep parallel runs apart. A folder left by an aborted run with
    // the same name is removed first, so each test starts empty.
    ResourcesTests()
        : mRoot(fs::temp_directory_path() /
                ("splotchly_assets_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(mRoot);
        fs::create_directories(mRoot);
    }
    ~ResourcesTests() override {
        std::error_code error;
        // The error_code overload reports failure without throwing, which matters because an
        // exception leaving a destructor would end the program.
        fs::remove_all(mRoot, error);
    }

    // Creates missing parent folders and replaces an existing file. Binary mode keeps the bytes
    // exactly as given.
    void Write(const std::string& relativePath, const std::string& text) const {
        const fs::path file = mRoot / relativePath;
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a test reads it.
        std::ofstream(file, std::ios::binary) << text;
    }

    fs::path mRoot;
};

TEST_F(ResourcesTests, LoadReadsARecordOnceAndKeepsItsAddress) {
    Write("Rooms/Room1.json", R"({"$type": "RoomConfig", "difficulty": 3, "exits": [1, 2]})");
    engine::Resources resources(mRoot);

    const RoomConfig* room = resources.Load<RoomConfig>("Rooms/Room1");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->Difficulty, 3);
    EXPECT_EQ(room->Title, "room");
    EXPECT_EQ(room->Exits, (std::vector<int>{1, 2}));

    // Changing the file does not change the cached record.
    Write("Rooms/Room1.json", R"({"difficulty": 9})");
    // The same pointer must come back, since callers may hold on to it; a reload into a new object
    // would break them.
    EXPECT_EQ(resources.Load<RoomConfig>("Rooms/Room1"), room);
    EXPECT_EQ(resources.LoadJson("Rooms/Room1"), resources.LoadJson("Rooms/Room1"));
    EXPECT_EQ(room->Difficulty, 3);

    // The next load reads the rewritten file. The earlier room pointer is not used beyond this
    // point.
    resources.ClearCache();
    EXPECT_EQ(resources.Load<RoomConfig>("Rooms/Room1")->Difficulty, 9);
}

TEST_F(ResourcesTests, FieldErrorsNameTheFileAndTheNestedPathAndTheRecordStillLoads) {
    Write("Worlds/World1.json", R"({
        "name": "Harbour",
        "firstRoom": "Rooms/Room1",
        "rooms": [{"difficulty": 2}, {"difficulty": 2}, {"difficulty": 2}, {"difficulty": "hard", "title": "t"}]
    })");
    Write("Rooms/Room1.json", R"({"difficulty": 4})");
    engine::LogCapture log;
    engine::Resources resources(mRoot);

    const WorldConfig* world = resources.Load<WorldConfig>("Worlds/World1");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->Name, "Harbour");
    ASSERT_EQ(world->Rooms.size(), 4u);
    // The inline element falls back to RoomConfig's initial 1, not to the 2 of the elements before
    // it.
    EXPECT_EQ(world->Rooms[3].Difficulty, 1);
    EXPECT_EQ(world->Rooms[3].Title, "t");
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Text,
              "Asset error: Worlds/World1.json: field 'rooms[3].difficulty' has invalid value \"hard\"; keeping the default");

    // The reference supplies both the path and the record type, so no template argument is needed.
    const RoomConfig* first = resources.Load(world->FirstRoom);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Difficulty, 4);
    // An empty reference means no asset and gives null.
    EXPECT_EQ(resources.Load(engine::AssetRef<RoomConfig>()), nullptr);
}

TEST_F(ResourcesTests, ATypeTestFailureReturnsNothingAndIsLoggedOnce) {
    Write("LevelEnvs/Env1.json", R"({"$type": "WorldConfig", "name": "n"})");
    Write("LevelEnvs/Env2.json", R"({"$type": 5})");
    engine::LogCapture log;
    engine::Resources resources(mRoot);

    EXPECT_EQ(resources.Load<RoomConfig>("LevelEnvs/Env1"), nullptr);
    EXPECT_EQ(resources.Load<RoomConfig>("LevelEnvs/Env1"), nullptr);
    EXPECT_EQ(resources.Load<RoomConfig>("LevelEnvs/Env2"), nullptr);
    // Two failed loads give one line, so the failure is remembered. It must be remembered for the
    // requested type and not for the file as a whole, since the same file loads below as
    // WorldConfig.
    EXPECT_EQ(log.Count("Asset error: LevelEnvs/Env1.json: type test failed: \"$type\" is \"WorldConfig\", "
                        "expected \"RoomConfig\""),
              1);
    // A "$type" that is not a string fails the same test, and its raw JSON is quoted.
    EXPECT_TRUE(log.ContainsPart("LevelEnvs/Env2.json: type test failed: \"$type\" is 5"));
    // The same file read as the type it names is fine.
    ASSERT_NE(resources.Load<WorldConfig>("LevelEnvs/Env1"), nullptr);
    EXPECT_EQ(resources.Load<WorldConfig>("LevelEnvs/Env1")->Name, "n");
}

TEST_F(ResourcesTests, BrokenOrMissingJsonIsLoggedAndGivesNothing) {
    struct Case {
        const char* path;
        const char* text;  // nullptr: no file
        const char* logged;
    };
    // Covers a record cut short, text after a complete object, an empty file, valid JSON that is
    // not an object, and no file at all. The parser reports the first three, the loader itself the
    // last two.
    const Case cases[] = {
        {"Broken", R"({"difficulty": 3,)", "Asset error: Broken.json: [json.exception.parse_error.101] parse error"},
        {"Trailing", R"({"difficulty": 3} x)", "Asset error: Trailing.json: [json.exception.parse_error.101]"},
        {"Empty", "", "Asset error: Empty.json: [json.exception.parse_error.101]"},
        {"NotAnObject", "[1, 2, 3]", "Asset error: NotAnObject.json: a record must be a JSON object"},
        {"Missing", nullptr, "Asset error: Missing.json: no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.text != nullptr) {
            Write(std::string(c.path) + ".json", c.text);
        }
        engine::LogCapture log;
        // Created after the file is written and anew for each case, so nothing cached or already
        // logged carries over.
        engine::Resources resources(mRoot);
        const RoomConfig* room = nullptr;
        EXPECT_NO_THROW(room = resources.Load<RoomConfig>(c.path));
        EXPECT_EQ(room, nullptr);
        // The second request must fail silently, or the line count below would be 2.
        EXPECT_EQ(resources.Load<RoomConfig>(c.path), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        // Searching backwards from position 0 succeeds only for a match at the very start, making
        // this a prefix test that ignores the parser's further details.
        EXPECT_EQ(log.Lines()[0].Text.rfind(c.logged, 0), 0u) << log.Lines()[0].Text;
    }
    // Both comment styles are accepted in records, although standard JSON has neither.
    Write("Commented.json", "// authored by hand\n{\"difficulty\": 2 /* easy */}");
    engine::Resources resources(mRoot);
    ASSERT_NE(resources.Load<RoomConfig>("Commented"), nullptr);
}

// Order follows byte values and not numbers or the alphabet: A10 precedes A2 because '1' is below
// '2', and lower-case a comes last because capitals have smaller codes.
TEST_F(ResourcesTests, LoadAllKeepsFileNameByteOrderAndSkipsOtherTypes) {
    for (const char* name : {"B", "a", "A10", "A2"}) {
        Write(std::string("Worlds/") + name + ".json", std::string(R"({"title": ")") + name + "\"}");
    }
    // Has a different "$type", so LoadAll leaves it out, while List, which goes by file and kind,
    // still includes it.
    Write("Worlds/Other.json", R"({"$type": "WorldConfig"})");
    Write("Worlds/Typed.json", R"({"$type": "RoomConfig", "title": "Typed"})");
    Write("Worlds/notes.txt", "not a record");
    // Subfolders are not searched, so Deep appears in neither result.
    Write("Worlds/Sub/Deep.json", R"({"title": "Deep"})");
    engine::Resources resources(mRoot);

    std::vector<std::string> titles;
    for (const RoomConfig* room : resources.LoadAll<RoomConfig>("Worlds")) {
        titles.push_back(room->Title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"A10", "A2", "B", "Typed", "a"}));
    EXPECT_EQ(resources.List("Worlds", engine::ResourceKind::Record),
              (std::vector<std::string>{"Worlds/A10", "Worlds/A2", "Worlds/B", "Worlds/Other", "Worlds/Typed",
                                        "Worlds/a"}));
    EXPECT_TRUE(resources.LoadAll<RoomConfig>("NoSuchFolder").empty());
}

TEST_F(ResourcesTests, UnsafePathsAreRefusedAndLogged) {
    Write("Inside.json", R"({"difficulty": 2})");
    // A real file just outside the root, so a path that escaped would find it.
    const fs::path outside = mRoot.parent_path() / (mRoot.filename().string() + "_outside.json");
    std::ofstream(outside) << R"({"difficulty": 5})";
    // With the extension added, this would lead exactly to the file just written, so a missing
    // check would load a real record.
    const std::string escape = "../" + mRoot.filename().string() + "_outside";

    // The explicit length 3 keeps the embedded zero byte, at which a plain C string would end. The
    // remaining entries cover parent steps, an absolute path, a backslash, a doubled slash, a
    // leading dot, a trailing slash and an empty path.
    const std::string cases[] = {escape, "../x", "/etc/passwd", "a\\b", std::string("a\0b", 3), "a//b", "./Inside",
                                 "Inside/", ""};
    engine::Resources resources(mRoot);
    for (const std::string& path : cases) {
        // The trace uses a printable form because one of the paths contains a zero byte.
        SCOPED_TRACE(engine::PrintableResourcePath(path));
        engine::LogCapture log;
        // Every entry point gets the same path, so that none of them can skip the check.
        EXPECT_FALSE(resources.Find(path, engine::ResourceKind::Record).has_value());
        EXPECT_EQ(resources.LoadJson(path), nullptr);
        EXPECT_EQ(resources.Load<RoomConfig>(path), nullptr);
        EXPECT_FALSE(resources.LoadText(path).has_value());
        EXPECT_FALSE(resources.ReadStreamingFile(path).has_value());
        EXPECT_TRUE(log.ContainsPart("Asset error: invalid resource path"));
    }
    EXPECT_TRUE(resources.List("../", engine::ResourceKind::Record).empty());
    EXPECT_NE(resources.Load<RoomConfig>("Inside"), nullptr);
    // The file lies beside the root, where the fixture's clean-up does not reach.
    fs::remove(outside);
}

TEST_F(ResourcesTests, TextSpritesAndSoundsUseTheirKindsExtensions) {
    Write("Localization/strings.csv", "key,en\nhello,Hello\n");
    Write("Localization/strings.txt", "first wins");
    Write("Localization/notes.txt", "notes");
    Write("Sprites/Icon.svg", "<svg/>");
    Write("Sounds/Pop.ogg", "OggS");
    engine::Resources resources(mRoot);

    EXPECT_EQ(resources.LoadText("Localization/notes"), "notes");
    EXPECT_EQ(resources.LoadText("Localization/strings"), "first wins");  // .txt is tried before .csv
    // Two files share the stem strings, yet it is listed once, since callers cannot tell
    // extensions apart.
    EXPECT_EQ(resources.List("Localization", engine::ResourceKind::Text),
              (std::vector<std::string>{"Localization/notes", "Localization/strings"}));
    EXPECT_EQ(resources.Find("Sprites/Icon", engine::ResourceKind::Sprite), mRoot / "Sprites/Icon.svg");
    EXPECT_TRUE(resources.Exists("Sounds/Pop", engine::ResourceKind::Sound));
    // The kind decides which extensions are tried, so an existing .ogg file is not found as a
    // sprite.
    EXPECT_FALSE(resources.Exists("Sounds/Pop", engine::ResourceKind::Sprite));
    // The asset name is the part after the last slash, or the whole path if it has none.
    EXPECT_EQ(engine::Resources::AssetName("Worlds/World1"), "World1");
    EXPECT_EQ(engine::Resources::AssetName("GameConfigRelease"), "GameConfigRelease");

    engine::LogCapture log;
    EXPECT_FALSE(resources.LoadText("Localization/missing").has_value());
    EXPECT_TRUE(log.Contains("Asset error: Localization/missing: no such text resource"));
}

TEST_F(ResourcesTests, StreamingFilesAreReadFromTheirOwnFolder) {
    Write("StreamingAssets/AppInfo.txt", "1.2.3");
    engine::Resources resources(mRoot);
    EXPECT_EQ(resources.StreamingAssetsPath(), mRoot / "StreamingAssets");
    // Unlike the other loads, this takes a file name with its extension.
    EXPECT_EQ(resources.ReadStreamingFile("AppInfo.txt"), "1.2.3");
    EXPECT_FALSE(resources.ReadStreamingFile("Missing.txt").has_value());
}

}  // namespace
}  // namespace resources_test
