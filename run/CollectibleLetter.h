#pragma once

#include "engine/scene/Ref.h"
#include "run/BaseObject.h"

#include <vector>

namespace engine {
class AudioSource;
class Collider;
class GameObject;
template <class T> class FieldSet;
template <class T> class MethodSet;
} // namespace engine
class Letter;

// A letter of the daily challenge's letter task. It stays empty until the runner is within 200 m,
// then shows one of its letters not yet collected in this run (drawn from the ordinary stream);
// with none left it goes inactive for good. An explosion leaves it alone.
class CollectibleLetter : public BaseObject {
public:
    static constexpr float kChooseDistance = 200.0f;
    static constexpr float kReleaseSeconds = 2.0f;
    static constexpr const char* kReleaseMethod = "DoRelease";

    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::AudioSource> sfxCollect;
    engine::Ref<Letter> activeLetter;
    std::vector<engine::Ref<Letter>> modelLetters;

    static void DeclareFields(engine::FieldSet<CollectibleLetter>& fields);
    static void DeclareMethods(engine::MethodSet<CollectibleLetter>& methods);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void DoExplode() override {}
    void DoRelease();

private:
    void ChooseLetter();

    engine::Ref<engine::Collider> mcollider;
    std::vector<Letter*> mCandidates;
    bool mCollected = false;
};
