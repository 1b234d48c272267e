#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
template <class T> class FieldSet;
}
class Room;

// Places the letters of the daily challenge's letter task: on a rival spawn point of a laid room,
// once the street has run a gap of distanceMin..distanceMax (stream 5) past the last letter. Only
// in a challenge run whose task is the letter task; otherwise it switches itself off.
class LetterSpawner : public engine::Component {
public:
    static constexpr int kLetterKey = 5;
    static constexpr float kRoomDelaySeconds = 0.15f;
    static constexpr float kAboveSpawnPoint = 1.5f;
    static constexpr const char* kLetterTemplate = "Items/CollectibleLetter";

    float distanceMin = 150.0f;
    float distanceMax = 300.0f;
    float spawnDistanceNext = 0.0f;

    static void DeclareFields(engine::FieldSet<LetterSpawner>& fields);

    void Start() override;
    void OnDestroy() override;

    [[nodiscard]] int spawned() const { return mSpawned; }

private:
    void HandleRoomCreated(Room& room);
    engine::Routine SpawnInRoom(engine::Ref<Room> room);

    bool mSubscribed = false;
    int mSpawned = 0;
};
