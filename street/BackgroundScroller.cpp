/*
 * Keeps a fixed set of road tiles running under the camera and dresses them for the current city.
 * Awake chooses the environment and publishes this object through three interfaces; Start then
 * applies fog and sky, lays the tiles, fills the model pools and hands them to the tiles, and
 * finally listens for rooms. Update moves tiles from behind the camera to the front, while
 * HandleRoom passes new and changed rooms to the tiles. mEnv is the shared source for all of this,
 * so it has to be settled before Start.
 */
#include "street/BackgroundScroller.h"

#include "core/BuildingManager.h"
#include "data/DataBalloonSet.h"
#include "engine/assets/Resources.h"
#include "engine/components/Camera.h"
#include "engine/components/RenderSystem.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"
#include "run/CameraFollow.h"
#include "run/CameraSkybox.h"
#include "street/ExtendMeshBounds.h"
#include "street/ICameraRig.h"
#include "street/IChallengeDayIndex.h"
#include "street/RoadTile.h"
#include "street/Room.h"
#include "street/RoomGenerator.h"
#include "street/SidewalkProp.h"

#include <cmath>

void BackgroundScroller::DeclareFields(engine::FieldSet<BackgroundScroller>& fields) {
    fields.Add("backgrounds0", &BackgroundScroller::backgrounds0)
        .Add("groundPlane", &BackgroundScroller::groundPlane)
        .Add("tileCount", &BackgroundScroller::tileCount)
        .Add("backDrawDistance", &BackgroundScroller::backDrawDistance)
        .Add("poolParent", &BackgroundScroller::poolParent)
        .Add("skyboxCamera", &BackgroundScroller::skyboxCamera)
        .Add("editorEnvironment", &BackgroundScroller::editorEnvironment);
}

void BackgroundScroller::Awake() {
    Singleton<BackgroundScroller>::Awake();
    // Comes before the three interfaces point here, so whoever reads through them finds the
    // environment already chosen.
    ResolveEnvironment();
    IStreetEnvironment::current = this;
    ILevelEnvFog::current = this;
    ILevelLook::current = this;
}

void BackgroundScroller::OnDestroy() {
    // The handlers are added at the end of Start, so an object destroyed before that has none to
    // remove.
    if (mSubscribed) {
        RoomGenerator::OnRoomCreated.Remove(this, &BackgroundScroller::HandleRoom);
        RoomGenerator::OnRoomUpdated.Remove(this, &BackgroundScroller::HandleRoom);
        mSubscribed = false;
    }
    // Each pointer is cleared only if it still names this object, so a successor that has already
    // registered itself stays in place.
    if (IStreetEnvironment::current == this) IStreetEnvironment::current = nullptr;
    if (ILevelEnvFog::current == this) ILevelEnvFog::current = nullptr;
    if (ILevelLook::current == this) ILevelLook::current = nullptr;
    Singleton<BackgroundScroller>::OnDestroy();
}

void BackgroundScroller::SetEnvironment(const DataLevelEnv& env) {
    mEnv = env;
    mEnvGiven = true;
}

// Takes the first source that answers: an environment given through SetEnvironment, then the
// BuildingManager's, then editorEnvironment. If none does, mEnv keeps its default values.
void BackgroundScroller::ResolveEnvironment() {
    if (mEnvGiven) return;
    if (BuildingManager::instance != nullptr) {
        if (const DataLevelEnv* env = BuildingManager::instance->environment()) {
            mEnv = *env;
            return;
        }
    }
    auto* resources = GetWorld().Service<engine::Resources>();
    if (resources != nullptr && !editorEnvironment.IsEmpty()) {
        if (const DataLevelEnv* env = resources->Load(editorEnvironment)) mEnv = *env;
    }
}

int BackgroundScroller::VariantIndex(int dayIndex, int count) {
    // The remainder takes the sign of the dividend in C++: with count 5, day 7 gives 2, while day
    // -1 gives -1 and is lifted to 4.
    const int index = dayIndex % count;
    return index < 0 ? index + count : index;
}

int BackgroundScroller::DayIndex() {
    return IChallengeDayIndex::current != nullptr ? IChallengeDayIndex::current->GetDayIndex() : 0;
}

const DataLevelEnv::RoadSkyMaterial* BackgroundScroller::Variant(int index) const {
    const int n = static_cast<int>(mEnv.roadMaterials.size());
    if (n == 0) return nullptr;
    // Points into mEnv, so the result is valid only while mEnv.roadMaterials is unchanged.
    return &mEnv.roadMaterials[static_cast<size_t>(VariantIndex(index, n))];
}

engine::Transform* BackgroundScroller::PoolParent() {
    engine::GameObject* parent = poolParent.Get();
    return parent != nullptr ? &parent->GetTransform() : &GetTransform();
}

// Empty references are dropped, so the result can be shorter than refs or empty; the pool sizes
// must be worked out from this list, not from the environment's.
std::vector<std::string> BackgroundScroller::Paths(const std::vector<engine::AssetRef<engine::GameObject>>& refs) {
    std::vector<std::string> paths;
    paths.reserve(refs.size());
    for (const auto& ref : refs) {
        if (!ref.IsEmpty()) paths.push_back(ref.Path());
    }
    return paths;
}

engine::Camera* BackgroundScroller::SkyboxCamera() {
    // The scene search runs only while no camera is held; a camera found once is kept and reused.
    if (!skyboxCamera.Exists()) {
        if (CameraSkybox* sky = GetWorld().FindObjectOfType<CameraSkybox>()) {
            skyboxCamera.Reset(sky->GetComponent<engine::Camera>());
        }
    }
    return skyboxCamera.Get();
}

float BackgroundScroller::CameraZ() const {
    if (ICameraRig::current != nullptr) return ICameraRig::current->CameraRigZ();
    if (CameraFollow::instance != nullptr) return CameraFollow::instance->GetTransform().Position().z;
    if (auto* render = GetWorld().Service<engine::RenderSystem>()) {
        if (engine::Camera* main = render->MainCamera()) return main->GetTransform().Position().z;
    }
    return 0.0f;
}

// Without a render system the fog part is skipped, and without a sky camera the background part;
// neither depends on the other.
void BackgroundScroller::ApplySkyColor(const engine::Color& fogColor, const engine::Color& background) {
    if (auto* render = GetWorld().Service<engine::RenderSystem>()) {
        render->Settings().Fog.Color = {fogColor.r, fogColor.g, fogColor.b, fogColor.a};
    }
    if (engine::Camera* sky = SkyboxCamera()) {
        sky->backgroundColor = background;
        // A flat sky: the gradient would hide the colour the city asks for.
        sky->clearFlags = engine::CameraClearFlags::Color;
    }
}

void BackgroundScroller::Start() {
    // A second pass would add another set of tile copies and subscribe the room handlers again.
    if (mStarted) return;
    mStarted = true;
    const int dayIndex = DayIndex();
    const DataLevelEnv::RoadSkyMaterial* variant = Variant(dayIndex);

    if (auto* render = GetWorld().Service<engine::RenderSystem>()) {
        render->Settings().Fog.Start = mEnv.fogStartDistance;
        render->Settings().Fog.End = mEnv.fogEndDistance;
    }
    // A variant has a single colour for both fog and sky, while the environment itself keeps two
    // separate ones.
    if (variant != nullptr) {
        ApplySkyColor(variant->skyColor, variant->skyColor);
    } else {
        ApplySkyColor(mEnv.fogColor, mEnv.skyColor);
    }

    // Tiles come first because both pools are sized from the number of tiles in backgrounds.
    MakeTiles();
    buildingsCache.emplace(GetWorld());
    propsCache.emplace(GetWorld());
    const float fillRate = FillBuildingsPool(variant);
    FillPropsPool();

    ModelPool* buildingsPool = mHasBuildings ? &*buildingsCache : nullptr;
    ModelPool* propsPool = mEnv.props.empty() ? nullptr : &*propsCache;
    for (const engine::Ref<RoadTile>& ref : backgrounds) {
        RoadTile* tile = ref.Get();
        if (tile == nullptr) continue;
        // Set before Init, so the fill rate and the clipping choice are already in place when the
        // tile sets itself up.
        tile->buildingFillRate = fillRate;
        tile->clipSidePropsEnabled = mEnv.clipSidePropsEnabled;
        tile->Init(buildingsPool, propsPool, dayIndex);
    }

    if (engine::GameObject* plane = groundPlane.Get(); plane != nullptr && !mEnv.groundTerrain.IsEmpty()) {
        if (auto* loader = GetWorld().Service<engine::TemplateLoader>()) {
            // Made under the ground plane, so the terrain travels with it when Update moves the
            // plane.
            groundTerrain.Reset(loader->Instantiate(mEnv.groundTerrain.Path(), &plane->GetTransform(), false));
        }
    }

    RoomGenerator::OnRoomCreated.Add(this, &BackgroundScroller::HandleRoom);
    RoomGenerator::OnRoomUpdated.Add(this, &BackgroundScroller::HandleRoom);
    mSubscribed = true;
}

// Builds the ring from the living scene tiles plus tileCount copies, then lines all of them up
// along z. Without a scene tile there is nothing to copy and the ring stays empty.
void BackgroundScroller::MakeTiles() {
    backgrounds.clear();
    for (const engine::Ref<RoadTile>& ref : backgrounds0) {
        if (ref.Exists()) backgrounds.push_back(ref);
    }
    if (backgrounds.empty()) return;
    const size_t sceneTiles = backgrounds.size();
    auto* loader = GetWorld().Service<engine::TemplateLoader>();
    // A negative tileCount is raised to 0 before the cast, which would otherwise turn it into a
    // huge unsigned size.
    backgrounds.reserve(sceneTiles + static_cast<size_t>(std::max(tileCount, 0)));
    for (int i = 0; i < tileCount && loader != nullptr; ++i) {
        // Taking the remainder by sceneTiles copies only the original tiles, in turn: with 3 of
        // them, copies 0 to 4 come from tiles 0, 1, 2, 0 and 1.
        const RoadTile* source = backgrounds[static_cast<size_t>(i) % sceneTiles].Get();
        if (source->templatePath.empty()) {
            engine::LogError("BackgroundScroller : road tile " + source->Name() + " names no template to copy");
            break;
        }
        engine::GameObject* copy = loader->Instantiate(source->templatePath, source->GetTransform().Parent(), false);
        RoadTile* tile = copy != nullptr ? copy->GetComponent<RoadTile>() : nullptr;
        // A failed copy ends the loop, and the ring runs with the tiles made so far.
        if (tile == nullptr) break;
        // Gives the copy its source's x and y; the z is replaced in the loop below.
        copy->GetTransform().SetPosition(source->GetTransform().Position());
        backgrounds.emplace_back(tile);
    }
    // End to end from where the first scene tile starts.
    const RoadTile* first = backgrounds.front().Get();
    // A tile's position is its middle, hence the half lengths. A first tile at z = 10 with length
    // 20 starts the cursor at 0 and stays at 10; a following tile of length 30 is then centred at
    // 20 + 15 = 35.
    float cursor = first->GetTransform().Position().z - first->length * 0.5f;
    for (const engine::Ref<RoadTile>& ref : backgrounds) {
        RoadTile* tile = ref.Get();
        glm::vec3 position = tile->GetTransform().Position();
        position.z = cursor + tile->length * 0.5f;
        tile->GetTransform().SetPosition(position);
        cursor += tile->length;
    }
}

float BackgroundScroller::FillBuildingsPool(const DataLevelEnv::RoadSkyMaterial* variant) {
    mHasBuildings = false;
    // Two slots for each tile, so a ring of 18 tiles needs 36 models.
    const int slots = 2 * static_cast<int>(backgrounds.size());
    if (mEnv.hasBalloons && variant != nullptr && variant->balloonSetId >= 0) {
        auto* resources = GetWorld().Service<engine::Resources>();
        const DataBalloonSet* set = resources != nullptr ? resources->Load<DataBalloonSet>(DataBalloonSet::PathOf(variant->balloonSetId)) : nullptr;
        const std::vector<std::string> balloons = set != nullptr ? Paths(set->balloons) : std::vector<std::string>{};
        if (!balloons.empty()) {
            // Division rounded up, so that the pool covers every slot: 36 slots and 5 balloons
            // give 40 / 5 = 8 copies of each, 40 models in all.
            const int copies = (slots + static_cast<int>(balloons.size()) - 1) / static_cast<int>(balloons.size());
            buildingsCache->Init(balloons, copies, PoolParent());
            PrepareModels(*buildingsCache, false);
            mHasBuildings = !buildingsCache->models().empty();
            // Only a balloon set brings its own fill rate; both returns for ordinary buildings
            // give 1.
            return set->fillRate;
        }
        // A set that is missing or empty is not fatal: the code goes on to the city's ordinary
        // buildings.
        engine::LogWarning("BackgroundScroller : balloon set " + std::to_string(variant->balloonSetId) + " has no balloons");
    }
    const std::vector<std::string> models = Paths(mEnv.buildings);
    if (models.empty()) {
        engine::LogInfo(kNoBuildingsLog);
        return 1.0f;
    }
    const int copies = (slots + static_cast<int>(models.size()) - 1) / static_cast<int>(models.size());
    buildingsCache->Init(models, copies, PoolParent());
    PrepareModels(*buildingsCache, false);
    mHasBuildings = !buildingsCache->models().empty();
    return 1.0f;
}

void BackgroundScroller::FillPropsPool() {
    const std::vector<std::string> models = Paths(mEnv.props);
    if (models.empty()) return;
    const int slots = 2 * static_cast<int>(backgrounds.size());
    // Rounded up as for the buildings: 36 slots and 7 props give 42 / 7 = 6 copies of each.
    const int copies = (slots + static_cast<int>(models.size()) - 1) / static_cast<int>(models.size());
    propsCache->Init(models, copies, PoolParent());
    PrepareModels(*propsCache, true);
}

void BackgroundScroller::PrepareModels(const ModelPool& pool, bool props) {
    for (const engine::Ref<engine::GameObject>& ref : pool.models()) {
        engine::GameObject* model = ref.Get();
        if (model == nullptr) continue;
        // Added only when the model lacks one, so models that already carry the component do not
        // get a second.
        if (model->GetComponent<ExtendMeshBounds>() == nullptr) model->AddComponent<ExtendMeshBounds>();
        if (!props) continue;
        SidewalkProp* prop = model->GetComponent<SidewalkProp>();
        if (prop == nullptr) prop = model->AddComponent<SidewalkProp>();
        // Runs for a SidewalkProp that came with the model as well as for one just added.
        prop->Init();
    }
}

void BackgroundScroller::Update() {
    const float c = CameraZ();
    const float jump = static_cast<float>(backgrounds.size());
    for (const engine::Ref<RoadTile>& ref : backgrounds) {
        RoadTile* tile = ref.Get();
        // With the camera at z = 100 and a draw distance of 20, a tile moves once its far end is
        // below 80.
        if (tile == nullptr || tile->farEndZ() >= c - backDrawDistance) continue;
        engine::Transform& transform = tile->GetTransform();
        glm::vec3 position = transform.Position();
        // Jumps by the whole ring: 18 tiles of length 20 move a tile by 360, right after the last
        // one. This joins end to end only if all tiles have the same length.
        position.z += tile->length * jump;
        transform.SetPosition(position);
        // Comes after the move, so the tile is redrawn at its new place.
        tile->ResetTile();
    }
    if (engine::GameObject* plane = groundPlane.Get()) {
        glm::vec3 position = plane->GetTransform().Position();
        // Follows the camera in z only; the plane keeps its x and y.
        position.z = c - kGroundPlaneBehind;
        plane->GetTransform().SetPosition(position);
    }
}

void BackgroundScroller::HandleRoom(Room& room) {
    for (const engine::Ref<RoadTile>& ref : backgrounds) {
        if (RoadTile* tile = ref.Get()) tile->ClipBeside(room);
    }
}

void BackgroundScroller::ReloadRoads() {
    const int n = static_cast<int>(mEnv.roadMaterials.size());
    // The pool does not exist before Start, so an earlier call does nothing. Past this check
    // Variant cannot return null, which the colour call below relies on.
    if (n == 0 || !buildingsCache) return;
    // Emptied before the refill, so models of the previous variant do not stay in the pool.
    buildingsCache->Clear();
    const DataLevelEnv::RoadSkyMaterial* variant = Variant(temptest);
    const float fillRate = FillBuildingsPool(variant);
    ModelPool* buildingsPool = mHasBuildings ? &*buildingsCache : nullptr;
    for (const engine::Ref<RoadTile>& ref : backgrounds) {
        RoadTile* tile = ref.Get();
        if (tile == nullptr) continue;
        tile->Reload(temptest);
        tile->buildings = buildingsPool;
        tile->buildingFillRate = fillRate;
    }
    // A separate pass, so no tile redraws before all of them have the refilled pool and the new
    // fill rate.
    for (const engine::Ref<RoadTile>& ref : backgrounds) {
        if (RoadTile* tile = ref.Get()) tile->ResetTile();
    }
    ApplySkyColor(variant->skyColor, variant->skyColor);
    // Grows without wrapping, since Variant folds it into range: with 3 variants, successive
    // reloads show 0, 1, 2 and 0 again. The first reload shows variant 0 whatever the day.
    ++temptest;
}

// Reads the environment passed in, which need not be the one held in mEnv.
LevelEnvFog BackgroundScroller::Read(const DataLevelEnv& env) const {
    LevelEnvFog fog;
    fog.hasFogPlane = env.hasFogPlane;
    fog.progressFogColor = env.progressFogColor;
    fog.progressFogStartDistance = env.progressFogStartDistance;
    fog.progressFogEndDistance = env.progressFogEndDistance;
    return fog;
}

std::string BackgroundScroller::ModelFor(std::string_view slot) const {
    const engine::AssetRef<engine::GameObject>* ref = nullptr;
    if (slot == "boxModel") ref = &mEnv.boxModel;
    else if (slot == "barrierModel") ref = &mEnv.barrierModel;
    else if (slot == "ballModel") ref = &mEnv.ballModel;
    else if (slot == "rampModelStart") ref = &mEnv.rampModelStart;
    else if (slot == "rampModelStraight") ref = &mEnv.rampModelStraight;
    else if (slot == "rampModelEnd") ref = &mEnv.rampModelEnd;
    // An unknown slot name leaves ref null and gives an empty string.
    return ref != nullptr ? ref->Path() : std::string();
}
