/*
 * Hides three groups of objects at start, then brings out one random object when the runner
 * presses the button. A first random number picks the group through GroupFor and Objects, a second
 * picks the object within it. Entering again draws afresh.
 */
#include "run/TriggerSurpriseActivate.h"

#include "core/AudioManager.h"
#include "core/MyRandom.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Collider.h"
#include "engine/scene/GameObject.h"
#include "run/RocketController.h"

void TriggerSurpriseActivate::DeclareFields(engine::FieldSet<TriggerSurpriseActivate>& fields) {
    fields.Add("button", &TriggerSurpriseActivate::button)
        .Add("sfx", &TriggerSurpriseActivate::sfx)
        .Add("goodObjects", &TriggerSurpriseActivate::goodObjects)
        .Add("dangerObjects", &TriggerSurpriseActivate::dangerObjects)
        .Add("bonusObjects", &TriggerSurpriseActivate::bonusObjects);
}

TriggerSurpriseActivate::Group TriggerSurpriseActivate::GroupFor(float r) {
    // The tests run in order, so a value equal to kGoodBelow is already Danger, and one equal to
    // kDangerBelow is Bonus.
    if (r < kGoodBelow) return Group::Good;
    if (r < kDangerBelow) return Group::Danger;
    return Group::Bonus;
}

std::vector<engine::Ref<engine::GameObject>>& TriggerSurpriseActivate::Objects(Group group) {
    switch (group) {
        case Group::Good: return goodObjects;
        case Group::Danger: return dangerObjects;
        // Bonus leaves the switch and shares the final return, so the function returns a list on
        // every path.
        case Group::Bonus: break;
    }
    return bonusObjects;
}

void TriggerSurpriseActivate::Start() {
    for (Group group : {Group::Good, Group::Danger, Group::Bonus}) {
        for (engine::Ref<engine::GameObject>& object : Objects(group)) {
            if (object) object->SetActive(false);
        }
    }
}

void TriggerSurpriseActivate::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Layer() != RocketController::kLayerRunner) return;
    if (AudioManager::instance != nullptr) AudioManager::instance->PlaySfx(sfx.Get());
    if (engine::GameObject* pressed = button.Get()) {
        glm::vec3 position = pressed->GetTransform().LocalPosition();
        // Sets a fixed local height rather than an offset, so repeated presses do not sink the
        // button further.
        position.y = kPressedY;
        pressed->GetTransform().SetLocalPosition(position);
    }
    std::vector<engine::Ref<engine::GameObject>>& objects = Objects(GroupFor(MyRandom::Range(0.0f, 1.0f)));
    // An empty group brings nothing out.
    if (objects.empty()) return;
    // Drawn only for a non-empty list, as there would be no index to choose otherwise.
    const int chosen = MyRandom::Range(0, static_cast<int>(objects.size()));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // With three objects and chosen 1, objects 0 and 2 are switched off and object 1 on. If
        // the chosen reference is empty, nothing appears.
        if (objects[i]) objects[i]->SetActive(static_cast<int>(i) == chosen);
    }
}
