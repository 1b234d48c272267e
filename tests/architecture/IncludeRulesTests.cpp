// Dependencies point one way: game -> engine -> libraries, and inside each layer from higher folders
// to lower ones. This test reads every #include of our sources and fails on one that points up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Engine folders by layer; a folder may include its own files and folders of a lower layer.
const std::map<std::string, int> kEngineLayers = {
    {"log", 0},       {"time", 1},     {"events", 1},  {"random", 1},   {"math", 1},     {"assets", 2},
    {"prefs", 2},     {"tween", 2},    {"platform", 2}, {"input", 2},   {"render", 2},
    {"fx", 3},        {"audio", 2},    {"text", 3},    {"physics", 2}, {"nav", 2},      {"net", 2},
    {"scene", 4},     {"components", 5}, {"anim", 2},  {"ui", 6},       {"app", 7},
};

// Game folders by subsystem; each includes the engine and lower subsystems only.
const std::map<std::string, int> kGameLayers = {
    {"data", 0}, {"core", 1}, {"run", 2}, {"street", 3}, {"services", 4},
    {"ui", 5},   {"progression", 6}, {"meta", 7}, {"game", 8},
};

struct Violation {
    std::string File;
    std::string Include;
};

// The quoted includes of a file: lines of the form  #  include "path".
std::vector<std::string> IncludesOf(const fs::path& file) {
    std::vector<std::string> result;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] != '#') continue;
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
        const size_t open = line.find('"', i + 7);
        if (open == std::string::npos) continue;
        const size_t close = line.find('"', open + 1);
        if (close == std::string::npos) continue;
        result.push_back(line.substr(open + 1, close - open - 1));
    }
    return result;
}

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

bool IsSource(const fs::path& p) {
    const auto ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp";
}

// The folder a repo-relative include or file path belongs to: {"engine", "scene"} or {"", "core"}.
std::pair<std::string, std::string> LayerOf(const std::vector<std::string>& parts) {
    if (parts.size() >= 3 && parts[0] == "engine") return {"engine", parts[1]};
    if (parts.size() >= 2 && kGameLayers.count(parts[0])) return {"", parts[0]};
    return {"?", ""};
}

std::vector<Violation> FindViolations(const fs::path& root) {
    std::vector<Violation> violations;
    std::vector<fs::path> folders = {root / "engine"};
    for (const auto& [name, layer] : kGameLayers) folders.push_back(root / name);
    for (const fs::path& folder : folders) {
        if (!fs::exists(folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            const auto [fileSide, fileFolder] = LayerOf(Split(rel));
            for (const std::string& include : IncludesOf(entry.path())) {
                const auto [incSide, incFolder] = LayerOf(Split(include));
                if (incSide == "?") continue; // a library header or a local name
                bool ok = true;
                if (fileSide == "engine") {
                    if (incSide != "engine") {
                        ok = false; // the engine never sees the game
                    } else if (incFolder != fileFolder) {
                        auto a = kEngineLayers.find(fileFolder);
                        auto b = kEngineLayers.find(incFolder);
                        ok = a != kEngineLayers.end() && b != kEngineLayers.end() && b->second < a->second;
                    }
                } else if (incSide == "" && incFolder != fileFolder) {
                    ok = kGameLayers.at(incFolder) < kGameLayers.at(fileFolder);
                }
                if (!ok) violations.push_back({rel, include});
            }
        }
    }
    return violations;
}

} // namespace

TEST(IncludeRules, NoIncludePointsUpOrFromEngineIntoTheGame) {
    const std::vector<Violation> violations = FindViolations(SPLOTCHLY_SOURCE_DIR);
    for (const Violation& v : violations) ADD_FAILURE() << v.File << " includes \"" << v.Include << "\"";
}

TEST(IncludeRules, TheCheckCatchesABadInclude) {
    const fs::path root = fs::temp_directory_path() / "splotchly_include_rules";
    fs::remove_all(root);
    fs::create_directories(root / "engine/log");
    fs::create_directories(root / "engine/scene");
    fs::create_directories(root / "core");
    std::ofstream(root / "engine/log/Log.h") << "#include \"engine/scene/World.h\"\n";  // lower includes higher
    std::ofstream(root / "engine/scene/World.h") << "#include \"core/GameEngine.h\"\n"; // engine includes game
    std::ofstream(root / "core/GameEngine.h") << "#include \"engine/scene/World.h\"\n#include <vector>\n";
    // Core calls the services only through its own interfaces; the services never reach the interface.
    fs::create_directories(root / "services");
    std::ofstream(root / "core/CityEngine.h") << "#include \"services/Analytics.h\"\n";
    std::ofstream(root / "services/Analytics.h") << "#include \"core/IRunAnalytics.h\"\n#include \"engine/platform/AnalyticsSink.h\"\n";
    std::ofstream(root / "services/VideoAds.h") << "#include \"ui/UIAdTransition.h\"\n";
    const std::vector<Violation> violations = FindViolations(root);
    std::set<std::string> files;
    for (const Violation& v : violations) files.insert(v.File);
    EXPECT_EQ(files, (std::set<std::string>{"engine/log/Log.h", "engine/scene/World.h", "core/CityEngine.h",
                                            "services/VideoAds.h"}));
    fs::remove_all(root);
}
