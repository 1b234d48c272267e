#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
template <class T> class FieldSet;
class GameObject;
}
class Room;

// Places one extra object every few hundred metres of street: it decides the places ahead of the
// runner (one per frame at most) and, once the room holding a place is laid, puts a copy of its
// template there under itself (one per frame). The template culls itself.
class ObjectSpawner : public engine::Component {
public:
    static constexpr float kDecideAhead = 400.0f;
    // Copies made when the spawner starts, before the run: more than a long run places, so placing
    // one on the street builds nothing. Past them a copy is built on the spot.
    static constexpr int kPrecreated = 16;

    // Resource path of the template placed.
    std::string objectTemplate;
    float rangeMinDistance = 200.0f;
    float rangeMaxDistance = 400.0f;
    float nextZ = 0.0f;
    // The places decided so far, in increasing z (never removed).
    std::vector<float> positions;

    static void DeclareFields(engine::FieldSet<ObjectSpawner>& fields);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    [[nodiscard]] bool isInert() const { return mInert; }
    [[nodiscard]] int placed() const { return mPlaced; }

private:
    void HandleRoomCreated(Room& room);
    engine::Routine PlaceInRoom(float roomZ, float roomLength);
    [[nodiscard]] float DrawGap() const;
    // A made copy, inactive under the spawner; nullptr when the template cannot be instantiated.
    engine::GameObject* TakeCopy();

    bool mInert = false;
    bool mSubscribed = false;
    int mPlaced = 0;
    int64_t mLastPlacedFrame = -1;
    std::vector<engine::Ref<engine::GameObject>> mPrecreated;
};
