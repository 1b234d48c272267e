/*
 * Keeps a letter pickup empty until the runner is near, then shows one letter the run still lacks
 * and lets the runner take it. Update() watches the distance and calls ChooseLetter() once; that
 * switches on the collider, so OnTriggerEnter() has a letter to hand to the game. Collecting hides
 * the model and schedules the object's destruction.
 */
#include "run/CollectibleLetter.h"

#include "core/AudioManager.h"
#include "core/GameEngine.h"
#include "core/MyRandom.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "run/Letter.h"
#include "run/RocketController.h"

#include <algorithm>

void Letter::DeclareFields(engine::FieldSet<Letter>& fields) { fields.Add("letter", &Letter::letter); }

void CollectibleLetter::DeclareFields(engine::FieldSet<CollectibleLetter>& fields) {
    fields.Add("model", &CollectibleLetter::model)
        .Add("sfxCollect", &CollectibleLetter::sfxCollect)
        .Add("modelLetters", &CollectibleLetter::modelLetters);
}

void CollectibleLetter::DeclareMethods(engine::MethodSet<CollectibleLetter>& methods) {
    methods.Add(kReleaseMethod, &CollectibleLetter::DoRelease);
}

void CollectibleLetter::Awake() {
    BaseObject::Awake();
    mCandidates.reserve(modelLetters.size());
}

void CollectibleLetter::Start() {
    mcollider.Reset(GetComponent<engine::Collider>());
    // Nothing can be picked up before a letter is chosen; ChooseLetter() switches the collider
    // back on.
    if (engine::Collider* own = mcollider.Get()) own->SetEnabled(false);
}

void CollectibleLetter::Update() {
    if (BaseUpdate()) return;
    // A set activeLetter marks the choice as made, so the shown letter never changes afterwards.
    if (activeLetter || mCollected) return;
    const RocketController* runner = RocketController::instance;
    if (runner == nullptr) return;
    // With the runner at z 300 the choice falls once this object is at z 500 or nearer, and also
    // if it is already behind.
    if (GetTransform().Position().z <= runner->GetTransform().Position().z + kChooseDistance) ChooseLetter();
}

void CollectibleLetter::ChooseLetter() {
    mCandidates.clear();
    const GameEngine* game = GameEngine::instance;
    for (const engine::Ref<Letter>& entry : modelLetters) {
        Letter* letter = entry.Get();
        if (letter == nullptr) continue;
        // Without a game no letter counts as taken, so every valid entry is a candidate.
        const bool taken = game != nullptr && std::find(game->letters.begin(), game->letters.end(), letter->letter) != game->letters.end();
        if (!taken) mCandidates.push_back(letter);
    }
    if (mCandidates.empty()) {
        GetGameObject().SetActive(false);
        return;
    }
    // Relies on Range leaving out its upper bound: with three candidates the index has to be 0, 1
    // or 2.
    Letter* chosen = mCandidates[static_cast<size_t>(MyRandom::Range(0, static_cast<int>(mCandidates.size())))];
    activeLetter.Reset(chosen);
    chosen->GetGameObject().SetActive(true);
    if (engine::Collider* own = mcollider.Get()) own->SetEnabled(true);
}

void CollectibleLetter::OnTriggerEnter(engine::Collider& other) {
    if (mCollected || other.GetGameObject().Layer() != RocketController::kLayerRunner) return;
    Letter* letter = activeLetter.Get();
    if (letter == nullptr) return;
    // Set before anything else happens, so a second trigger during the two seconds until release
    // does not count the letter again.
    mCollected = true;
    if (GameEngine::instance != nullptr) GameEngine::instance->CollectLetter(letter->letter);
    if (AudioManager::instance != nullptr && sfxCollect) AudioManager::instance->PlaySfxCoin(sfxCollect.Get());
    if (engine::Collider* own = mcollider.Get()) own->SetEnabled(false);
    if (engine::GameObject* shown = model.Get()) shown->SetActive(false);
    Invoke(kReleaseMethod, kReleaseSeconds);
}

void CollectibleLetter::DoRelease() { GetWorld().Destroy(GetGameObject()); }
