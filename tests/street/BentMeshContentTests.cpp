// Every mesh the bend moves, in every template of assets/, follows the curve closely: the shader
// bends vertices only, so each straight edge along z leaves the curve by up to
// strength * scale * length^2 / 4. At the strongest bend any environment asks for, that stays under
// 5 cm (a terrain box bent only at its corners once rose metres through the street).
#include "SceneryFixture.h"

#include "data/DataLevelEnv.h"
#include "engine/components/MaterialRecord.h"
#include "engine/components/MeshFilter.h"
#include "engine/components/MeshRenderer.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/WorldBend.h"
#include "engine/scene/Transform.h"
#include "street/WorldCurver.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using streettest::SceneryGame;

constexpr float kAllowedError = 0.05f;

// Resource paths of every template file under assets/ (an object with a name and components or
// children); scenes are loaded as scenes, not instantiated, and hold only template references here.
std::vector<std::string> TemplatePaths() {
    const fs::path root = fs::path(SPLOTCHLY_SOURCE_DIR) / "assets";
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        fs::path relative = fs::relative(entry.path(), root);
        if (*relative.begin() == "Scenes") continue;
        std::ifstream in(entry.path());
        const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
        if (!json.is_object() || !json.contains("name") || !(json.contains("components") || json.contains("children"))) {
            continue;
        }
        paths.push_back(relative.replace_extension().generic_string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The strongest bend the shaders can be fed: the largest environment strength (or the developer
// default), scaled as WorldCurver feeds it.
engine::WorldBend StrongestBend(engine::Resources& assets) {
    WorldCurver defaults;
    float strongest = std::max(defaults.curveXStrengthEditor, defaults.curveYStrengthEditor);
    for (const DataLevelEnv* env : assets.LoadAll<DataLevelEnv>(DataLevelEnv::kFolder)) {
        strongest = std::max({strongest, std::abs(env->curveStrengthX), std::abs(env->curveStrengthY)});
    }
    return {strongest / WorldCurver::kStrengthScale, 0.0f, engine::kDefaultCurveScale};
}

TEST(BentMeshContent, TheEngineSplitsLongMeshesFineEnoughForTheStrongestBend) {
    // The engine's split length itself, against the strongest bend of the content.
    SceneryGame game{"bent_limit"};
    ASSERT_TRUE(game.Initialised());
    const engine::WorldBend bend = StrongestBend(game.Assets());
    EXPECT_GT(bend.StrengthX, 0.0f);
    EXPECT_LE(engine::BendChordError(engine::kMaxMeshEdgeAlongZ, bend), kAllowedError);
}

TEST(BentMeshContent, EveryBentMeshFollowsTheCurve) {
    SceneryGame game{"bent_meshes"};
    ASSERT_TRUE(game.Initialised());
    const engine::WorldBend bend = StrongestBend(game.Assets());
    const std::vector<std::string> paths = TemplatePaths();
    ASSERT_GT(paths.size(), 50u);
    int bentMeshes = 0;
    float longestRun = 0.0f;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        engine::GameObject* copy = game.Loader().Instantiate(path, nullptr, false);
        if (copy == nullptr) continue; // not every JSON record with children is a template
        std::vector<engine::MeshRenderer*> renderers;
        copy->GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
        for (const engine::MeshRenderer* renderer : renderers) {
            const engine::MaterialRecord* material = game.Assets().Load<engine::MaterialRecord>(renderer->material);
            if (material == nullptr || !material->worldBent) continue;
            const auto* filter = renderer->GetGameObject().GetComponent<engine::MeshFilter>();
            if (filter == nullptr) continue;
            const glm::mat4& toWorld = renderer->GetTransform().LocalToWorldMatrix();
            const auto mesh = engine::MakePrimitive(
                filter->mesh, engine::BendSegments(filter->mesh, toWorld, engine::kMaxMeshEdgeAlongZ));
            ASSERT_TRUE(mesh.has_value()) << filter->mesh << " is not a mesh the bend test knows";
            ++bentMeshes;
            float run = 0.0f;
            for (size_t i = 0; i + 2 < mesh->Indices.size(); i += 3) {
                for (size_t k = 0; k < 3; ++k) {
                    const glm::vec4 a = toWorld * glm::vec4(mesh->Positions[mesh->Indices[i + k]], 1.0f);
                    const glm::vec4 b = toWorld * glm::vec4(mesh->Positions[mesh->Indices[i + (k + 1) % 3]], 1.0f);
                    run = std::max(run, std::abs(a.z - b.z));
                }
            }
            longestRun = std::max(longestRun, run);
            EXPECT_LE(engine::BendChordError(run, bend), kAllowedError)
                << renderer->GetGameObject().Name() << ": an edge runs " << run << " m along z";
        }
        game.World().Destroy(*copy);
        game.World().RunEndOfFrame();
    }
    EXPECT_GT(bentMeshes, 100);
    // The terrain and the road tiles are among them: some meshes are longer than one split.
    EXPECT_GT(longestRun, engine::kMaxMeshEdgeAlongZ * 0.5f);
}

} // namespace
