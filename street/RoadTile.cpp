/*
 * Dresses one stretch of road with pooled buildings and side props, and draws new ones when the
 * tile is reset. Init stores the pools and sets the fixed parts up for the level environment, then
 * makes the first draw. Buildings appear at once, while a drawn prop waits in mPending until
 * Update places it in a later frame. Rooms that clip their sides have the tile's current models
 * hidden. The current references record which models the tile holds, so that the next draw can
 * hand them back to the pools.
 */
#include "street/RoadTile.h"

#include "core/ModelPool.h"
#include "core/MyRandom.h"
#include "data/DataLevelEnv.h"
#include "engine/components/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "street/BackgroundScroller.h"
#include "street/ExtendMeshBounds.h"
#include "street/Room.h"
#include "street/RoomGenerator.h"
#include "street/SidewalkProp.h"

void RoadTile::DeclareFields(engine::FieldSet<RoadTile>& fields) {
    fields.Add("length", &RoadTile::length)
        .Add("templatePath", &RoadTile::templatePath)
        .Add("propsPlacementsLeft", &RoadTile::propsPlacementsLeft)
        .Add("propsPlacementsRight", &RoadTile::propsPlacementsRight)
        .Add("road", &RoadTile::road)
        .Add("sidewalks", &RoadTile::sidewalks)
        .Add("roadGroundBox", &RoadTile::roadGroundBox)
        .Add("buildingLeft", &RoadTile::buildingLeft)
        .Add("buildingRight", &RoadTile::buildingRight)
        .Add("buildingFillRate", &RoadTile::buildingFillRate)
        .Add("clipSidePropsEnabled", &RoadTile::clipSidePropsEnabled);
}

const DataLevelEnv& RoadTile::Env() const {
    // Static, so the reference returned without a scroller stays valid after the call.
    static const DataLevelEnv kNone;
    const BackgroundScroller* scroller = BackgroundScroller::instance;
    return scroller != nullptr ? scroller->levelEnv() : kNone;
}

bool RoadTile::IsSkyWorld() const { return Env().skyWorld; }

// The tile's position is its middle: at z 100 with length 40 the near end is 80 and the far end
// 120.
float RoadTile::farEndZ() const { return GetTransform().Position().z - length * 0.5f + length; }

void RoadTile::Init(ModelPool* buildingsPool, ModelPool* propsPool, int dayIndex) {
    // The pools must be set before the draws below, as a null pool makes DrawBuilding and DrawProp
    // return without doing anything.
    buildings = buildingsPool;
    props = propsPool;
    // Props go onto the placements and buildings beside the markers while the street scrolls.
    for (const auto* list : {&propsPlacementsLeft, &propsPlacementsRight}) {
        for (const engine::Ref<engine::GameObject>& ref : *list) {
            if (engine::GameObject* placement = ref.Get()) {
                placement->GetTransform().ReserveChildren(placement->GetTransform().ChildCount() + kReservedChildren);
            }
        }
    }
    for (const engine::Ref<engine::GameObject>* ref : {&buildingLeft, &buildingRight}) {
        if (engine::GameObject* marker = ref->Get(); marker != nullptr && marker->GetTransform().Parent() != nullptr) {
            // Buildings become siblings of the marker, not its children, so the room is reserved
            // on the marker's parent.
            engine::Transform& parent = *marker->GetTransform().Parent();
            parent.ReserveChildren(parent.ChildCount() + kReservedChildren);
        }
    }
    // The markers only supply a place and a rotation. Hiding them does not hide the buildings,
    // which hang from the parent.
    if (engine::GameObject* marker = buildingLeft.Get()) marker->SetActive(false);
    if (engine::GameObject* marker = buildingRight.Get()) marker->SetActive(false);
    ApplyRoadMaterial(dayIndex);
    const DataLevelEnv& env = Env();
    if (engine::GameObject* box = roadGroundBox.Get()) box->SetActive(env.skyWorld);
    for (const engine::Ref<engine::GameObject>& ref : sidewalks) {
        engine::GameObject* sidewalk = ref.Get();
        if (sidewalk == nullptr) continue;
        // A sky world shows the ground box in place of the sidewalks.
        if (env.skyWorld) {
            sidewalk->SetActive(false);
            continue;
        }
        sidewalk->SetActive(true);
        if (!env.sidewalkMaterial.IsEmpty()) {
            std::vector<engine::MeshRenderer*> renderers;
            sidewalk->GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
            for (engine::MeshRenderer* renderer : renderers) renderer->SetMaterialPath(env.sidewalkMaterial.Path());
        }
        // Added only when absent, so a repeated Init does not stack a second one.
        if (sidewalk->GetComponent<ExtendMeshBounds>() == nullptr) sidewalk->AddComponent<ExtendMeshBounds>();
    }
    DrawBuildings();
    if (hasSideProps()) {
        DrawProps();
    } else {
        // Without side props the placements themselves are switched off, along with whatever hangs
        // below them.
        for (const auto& ref : propsPlacementsLeft) {
            if (engine::GameObject* placement = ref.Get()) placement->SetActive(false);
        }
        for (const auto& ref : propsPlacementsRight) {
            if (engine::GameObject* placement = ref.Get()) placement->SetActive(false);
        }
    }
}

void RoadTile::ApplyRoadMaterial(int dayIndex) {
    engine::MeshRenderer* renderer = road.Get();
    if (renderer == nullptr) return;
    const DataLevelEnv& env = Env();
    const int n = static_cast<int>(env.roadMaterials.size());
    const std::string& path = n > 0 ? env.roadMaterials[static_cast<size_t>(BackgroundScroller::VariantIndex(dayIndex, n))]
                                          .roadMaterial.Path()
                                    : env.roadMaterial.Path();
    // An empty path keeps the material the road already has.
    if (!path.empty()) renderer->SetMaterialPath(path);
}

void RoadTile::DrawBuildings() {
    DrawBuilding(currentBuildingLeft, buildingLeft);
    DrawBuilding(currentBuildingRight, buildingRight);
}

void RoadTile::DrawProps() {
    if (!hasSideProps()) return;
    for (const auto& placement : propsPlacementsLeft) DrawProp(currentPropLeft, placement, true);
    for (const auto& placement : propsPlacementsRight) DrawProp(currentPropRight, placement, false);
}

// Gives the old building back and draws a new one at the marker. The slot is emptied before
// anything can fail, so a missed fill draw, a missing marker or an empty pool leaves a gap and not
// the old building.
void RoadTile::DrawBuilding(engine::Ref<engine::GameObject>& current, const engine::Ref<engine::GameObject>& marker) {
    if (buildings == nullptr) return;
    buildings->Release(current.Get());
    current.Reset();
    // At a fill rate of 0.7 about three in ten draws leave the side empty; at 1 or more no number
    // is drawn for this check.
    if (buildingFillRate < 1.0f && MyRandom::Range(0.0f, 1.0f) > buildingFillRate) return;
    const engine::GameObject* markerObject = marker.Get();
    if (markerObject == nullptr) return;
    engine::GameObject* model = buildings->GetRandom();
    if (model == nullptr) return;
    const engine::Transform& at = markerObject->GetTransform();
    engine::Transform& transform = model->GetTransform();
    // Must come before the local values below, which are the marker's and so count from the same
    // parent.
    transform.SetParent(at.Parent(), false);
    glm::vec3 position = at.LocalPosition();
    if (IsSkyWorld()) position.y -= kSkyWorldBuildingDrop;
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(at.LocalRotation());
    // Sets the scale outright, so a reused model does not build up scale from earlier uses.
    transform.SetLocalScale(glm::vec3(MyRandom::Range(kBuildingScaleMin, kBuildingScaleMax)));
    model->SetActive(true);
    current.Reset(model);
}

// Draws a prop for one side and queues it for PlacePending. All placements of a side share one
// current reference and one pending entry, so a later successful draw replaces an earlier one and
// the side ends up with at most one prop.
void RoadTile::DrawProp(engine::Ref<engine::GameObject>& current, const engine::Ref<engine::GameObject>& placement,
                        bool mirrored) {
    if (props == nullptr || placement.Get() == nullptr) return;
    // Unlike a building, a missed draw returns before the release, so the prop already on this
    // side stays.
    if (MyRandom::Range(0, kPropDrawRange) > kPropDrawMax) return;
    props->Release(current.Get());
    current.Reset();
    engine::GameObject* prop = props->GetRandom();
    if (prop == nullptr) return;
    // Put to sleep here and woken by PlacePending once it hangs at its placement.
    if (auto* sidewalkProp = prop->GetComponent<SidewalkProp>()) sidewalkProp->Sleep(mirrored);
    current.Reset(prop);
    // Placed a frame later, so its bodies settle before they are seen.
    PendingProp& pending = mPending[mirrored ? 0 : 1];
    pending.prop = current;
    pending.placement = placement;
    pending.drawnInFrame = GetTime().frameCount();
}

void RoadTile::Update() {
    PlacePending(0);
    PlacePending(1);
}

// Hangs the waiting prop under its placement once the frame in which it was drawn has passed. A
// negative drawnInFrame means that nothing is waiting.
void RoadTile::PlacePending(int side) {
    PendingProp& pending = mPending[side];
    if (pending.drawnInFrame < 0 || GetTime().frameCount() <= pending.drawnInFrame) return;
    // Cleared before the checks below, so a prop that cannot be placed is dropped and not tried
    // again each frame.
    pending.drawnInFrame = -1;
    engine::GameObject* model = pending.prop.Get();
    engine::GameObject* at = pending.placement.Get();
    // Cleared in the meantime (a developer reload): nothing to place.
    const engine::Ref<engine::GameObject>& current = side == 0 ? currentPropLeft : currentPropRight;
    if (model == nullptr || at == nullptr || current.Get() != model) return;
    // The prop keeps its local offset and takes its place from the placement.
    model->GetTransform().SetParent(&at->GetTransform(), false);
    if (auto* sidewalkProp = model->GetComponent<SidewalkProp>()) sidewalkProp->WakeUp();
    model->SetActive(true);
}

// Only deactivates the models. The references stay, so the next draw can still release them to
// their pools.
void RoadTile::HideCurrent() {
    for (engine::Ref<engine::GameObject>* ref :
         {&currentBuildingLeft, &currentBuildingRight, &currentPropLeft, &currentPropRight}) {
        if (engine::GameObject* model = ref->Get()) model->SetActive(false);
    }
}

// Draws the tile's contents anew, then hides them if the room at the left building marker clips
// its sides. The lookup uses the marker's present world z, so the tile must already stand at its
// new place.
void RoadTile::ResetTile() {
    DrawBuildings();
    DrawProps();
    const RoomGenerator* generator = RoomGenerator::instance;
    const engine::GameObject* marker = buildingLeft.Get();
    if (generator == nullptr || marker == nullptr) return;
    if (const Room* room = generator->FindRoom(marker->GetTransform().Position().z)) {
        if (room->clipSideProps) HideCurrent();
    }
}

// The counterpart of the check in ResetTile, starting from a given room. The left marker's z
// stands for the whole tile: a room from 200 to 260 clips a tile whose marker is at 260, but not
// one at 261, even if the tile reaches into the room.
void RoadTile::ClipBeside(const Room& room) {
    const engine::GameObject* marker = buildingLeft.Get();
    if (!clipSidePropsEnabled || marker == nullptr || !room.clipSideProps) return;
    const float z = marker->GetTransform().Position().z;
    if (room.roomStartZ() <= z && z <= room.roomEndZ()) HideCurrent();
}

// Changes the road material and removes the buildings without drawing new ones; both sides stay
// empty until the next DrawBuildings.
void RoadTile::Reload(int dayIndex) {
    ApplyRoadMaterial(dayIndex);
    DestroyBuildings();
}

void RoadTile::DestroyBuildings() {
    for (engine::Ref<engine::GameObject>* ref : {&currentBuildingLeft, &currentBuildingRight}) {
        // Destroyed rather than released, so these models do not go back to the pool through this
        // tile. The reset reference keeps the next draw from releasing a destroyed model.
        if (engine::GameObject* model = ref->Get()) GetWorld().Destroy(*model);
        ref->Reset();
    }
}
