/*
 * Keeps a growing list of z places ahead of the runner and fills them as rooms are laid. Update
 * appends to the list, while each room event starts a routine that looks for places within that
 * room and puts a copy at each. Copies come from a stock made in Start, then from the template
 * loader. The routines share mLastPlacedFrame, which spreads the placements over frames.
 */
#include "street/ObjectSpawner.h"

#include "engine/assets/FieldSet.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "street/Room.h"
#include "street/RoomGenerator.h"

#include <fmt/format.h>

void ObjectSpawner::DeclareFields(engine::FieldSet<ObjectSpawner>& fields) {
    fields.Add("objectTemplate", &ObjectSpawner::objectTemplate)
        .Add("rangeMinDistance", &ObjectSpawner::rangeMinDistance)
        .Add("rangeMaxDistance", &ObjectSpawner::rangeMaxDistance);
}

void ObjectSpawner::Start() {
    const std::string& where = GetGameObject().Name();
    if (objectTemplate.empty()) {
        engine::LogError(fmt::format("ObjectSpawner : {}: objectTemplate is not set; the spawner places nothing", where));
        mInert = true;
    } else if (!(rangeMinDistance > 0.0f) || !(rangeMaxDistance >= rangeMinDistance)) {
        engine::LogError(fmt::format("ObjectSpawner : {}: rangeMinDistance {} and rangeMaxDistance {} must be positive with "
                                     "the minimum not above the maximum; the spawner places nothing",
                                     where, rangeMinDistance, rangeMaxDistance));
        mInert = true;
    }
    // An inert spawner makes no copies and never subscribes, and Update checks the same flag.
    if (mInert) return;
    positions.reserve(256);
    if (auto* loader = GetWorld().Service<engine::TemplateLoader>()) {
        mPrecreated.reserve(kPrecreated);
        for (int i = 0; i < kPrecreated; ++i) {
            // Made active, then put away, so its components have woken (and taken their blocks)
            // before the run; it starts once it is placed.
            engine::GameObject* copy = loader->Instantiate(objectTemplate, &GetTransform(), false);
            // A template that fails once is not tried again here; the spawner goes on with the
            // copies it has.
            if (copy == nullptr) break;
            copy->SetActive(false);
            mPrecreated.emplace_back(copy);
        }
    }
    // The first place is one gap from z 0, so between 200 and 400 with the default range.
    nextZ = DrawGap();
    RoomGenerator::OnRoomCreated.Add(this, &ObjectSpawner::HandleRoomCreated);
    mSubscribed = true;
}

void ObjectSpawner::OnDestroy() {
    if (mSubscribed) RoomGenerator::OnRoomCreated.Remove(this, &ObjectSpawner::HandleRoomCreated);
    mSubscribed = false;
}

// Without a random service the gap is the fixed minimum, which Start has checked to be above zero,
// so nextZ still advances.
float ObjectSpawner::DrawGap() const {
    auto* random = GetWorld().Service<engine::Random>();
    return random != nullptr ? random->Range(rangeMinDistance, rangeMaxDistance) : rangeMinDistance;
}

void ObjectSpawner::Update() {
    if (mInert) return;
    const engine::GameObject* runner = RoomGenerator::FindRunner(GetWorld());
    if (runner == nullptr) return;
    // An if rather than a loop, so a long stretch is caught up over several frames. With the
    // runner at z 100, places are decided while nextZ is below 500.
    if (nextZ < runner->GetTransform().Position().z + kDecideAhead) {
        positions.push_back(nextZ);
        nextZ += DrawGap();
    }
}

engine::GameObject* ObjectSpawner::TakeCopy() {
    // Skips stocked copies that have been destroyed since Start.
    while (!mPrecreated.empty()) {
        engine::GameObject* copy = mPrecreated.back().Get();
        mPrecreated.pop_back();
        if (copy != nullptr) return copy;
    }
    auto* loader = GetWorld().Service<engine::TemplateLoader>();
    if (loader == nullptr) return nullptr;
    engine::TemplateLoader::Options options;
    options.Parent = &GetTransform();
    options.Active = false;
    return loader->Instantiate(objectTemplate, options);
}

void ObjectSpawner::HandleRoomCreated(Room& room) {
    // Passes the room's numbers rather than the room, so the routine does not depend on the room
    // still existing.
    StartRoutine(PlaceInRoom(room.GetTransform().Position().z, room.roomLength()));
}

engine::Routine ObjectSpawner::PlaceInRoom(float roomZ, float roomLength) {
    co_await engine::NextFrame();
    // Places are only ever appended, so an index stays valid across the frames below.
    for (size_t i = 0; i < positions.size(); ++i) {
        const float z = positions[i];
        // A room at z 400 with length 100 takes the places from 400 to 500.
        if (z < roomZ || z > roomZ + roomLength) continue;
        // One placement per frame for the whole spawner, also when several rooms wait at once.
        while (mLastPlacedFrame == GetTime().frameCount()) co_await engine::NextFrame();
        engine::GameObject* copy = TakeCopy();
        // Ends the routine for this room; its remaining places stay empty.
        if (copy == nullptr) co_return;
        engine::Transform& transform = copy->GetTransform();
        // Keeps the height the template was made with.
        transform.SetLocalPosition({0.0f, transform.LocalPosition().y, z});
        copy->SetActive(true);
        ++mPlaced;
        mLastPlacedFrame = GetTime().frameCount();
        co_await engine::NextFrame();
    }
}
