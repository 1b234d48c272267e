/*
 * Turns the room-created event into collectible letters spaced out along a challenge run. Start
 * switches the object off unless the letter task is active, otherwise it draws the first distance
 * and subscribes. Each room event then starts a routine that waits briefly and compares the room's
 * distanceStart with spawnDistanceNext. A placed letter moves that threshold on, so the rooms that
 * follow are skipped until the street reaches it.
 */
#include "street/LetterSpawner.h"

#include "core/GameEngine.h"
#include "core/MyRandom.h"
#include "engine/assets/FieldSet.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"
#include "run/RocketController.h"
#include "street/IDailyChallengeSeed.h"
#include "street/Room.h"
#include "street/RoomGenerator.h"
#include "street/SpawnPoint.h"

#include <fmt/format.h>

void LetterSpawner::DeclareFields(engine::FieldSet<LetterSpawner>& fields) {
    fields.Add("distanceMin", &LetterSpawner::distanceMin).Add("distanceMax", &LetterSpawner::distanceMax);
}

void LetterSpawner::Start() {
    const GameEngine* game = GameEngine::instance;
    const IDailyChallengeSeed* challenge = IDailyChallengeSeed::current;
    const bool letterTask = game != nullptr && game->gameType == GameEngine::GameType::Infinite && challenge != nullptr &&
                            challenge->HasActiveLetterTask();
    if (!letterTask) {
        GetGameObject().SetActive(false);
        return;
    }
    // Written as negated comparisons so that a NaN in either field is refused too.
    if (!(distanceMin > 0.0f) || !(distanceMax >= distanceMin)) {
        engine::LogError(fmt::format("LetterSpawner : {}: distanceMin {} and distanceMax {} must be positive with the minimum "
                                     "not above the maximum; no letters are placed",
                                     GetGameObject().Name(), distanceMin, distanceMax));
        GetGameObject().SetActive(false);
        return;
    }
    // The first letter gets a full minimum on top of the drawn gap: with 150 and 300 it falls due
    // between 300 and 450.
    spawnDistanceNext = distanceMin + MyRandom::Range(distanceMin, distanceMax, kLetterKey);
    RoomGenerator::OnRoomCreated.Add(this, &LetterSpawner::HandleRoomCreated);
    mSubscribed = true;
}

void LetterSpawner::OnDestroy() {
    // Both early exits in Start leave without subscribing, so only a real subscription is taken
    // back.
    if (mSubscribed) RoomGenerator::OnRoomCreated.Remove(this, &LetterSpawner::HandleRoomCreated);
    mSubscribed = false;
}

void LetterSpawner::HandleRoomCreated(Room& room) {
    if (!IsActiveAndEnabled()) return;
    StartRoutine(SpawnInRoom(engine::Ref<Room>(&room)));
}

// Holds a Ref because the room may be gone after the wait. The threshold is read after the wait as
// well, so of several waiting rooms the later ones see the value an earlier letter has set. An
// exit without a letter leaves the threshold alone, and the next room tries again.
engine::Routine LetterSpawner::SpawnInRoom(engine::Ref<Room> roomRef) {
    co_await engine::WaitForSeconds(kRoomDelaySeconds);
    Room* room = roomRef.Get();
    if (room == nullptr || room->distanceStart < spawnDistanceNext || room->spawnPointsRunner.empty()) co_return;
    auto* random = GetWorld().Service<engine::Random>();
    const int count = static_cast<int>(room->spawnPointsRunner.size());
    SpawnPoint* point = room->spawnPointsRunner[static_cast<size_t>(random != nullptr ? random->Range(0, count) : 0)].Get();
    auto* loader = GetWorld().Service<engine::TemplateLoader>();
    if (point == nullptr || loader == nullptr) co_return;
    engine::TemplateLoader::Options options;
    options.Parent = point->GetTransform().Parent();
    // Stays inactive until it has been moved, so it is not active at the template's own position.
    options.Active = false;
    engine::GameObject* letter = loader->Instantiate(kLetterTemplate, options);
    if (letter == nullptr) co_return;
    const glm::vec3 at = point->GetTransform().Position() + glm::vec3(0.0f, kAboveSpawnPoint, 0.0f);
    letter->GetTransform().SetPosition(at);
    letter->SetActive(true);
    ++mSpawned;
    engine::LogInfo(fmt::format("Letter spawned at {}", at.z));
    // The gap runs from the letter's run distance, as the rooms' distanceStart counts: the runner
    // idles forward before a run starts, so the world z would widen every gap.
    const float startZ = RocketController::instance != nullptr ? RocketController::instance->startPos.z : 0.0f;
    // With startPos.z 20 and a letter at z 520, the run distance is 500 and the next letter is due
    // between 650 and 800.
    spawnDistanceNext = (at.z - startZ) + MyRandom::Range(distanceMin, distanceMax, kLetterKey);
}
