/*
 * Hides all the models in Awake, then lets a routine begun in Start wait two frames and switch on
 * one at random. ReRandomize hides and draws again at once, without the wait.
 */
#include "street/BodyRandomizer.h"

#include "core/MyRandom.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/GameObject.h"

void BodyRandomizer::DeclareFields(engine::FieldSet<BodyRandomizer>& fields) {
    fields.Add("models", &BodyRandomizer::models).Add("useSeedIfDefined", &BodyRandomizer::useSeedIfDefined);
}

void BodyRandomizer::Awake() { HideAll(); }

void BodyRandomizer::Start() { StartRoutine(ShowLater()); }

void BodyRandomizer::HideAll() {
    for (const engine::Ref<engine::GameObject>& model : models) {
        if (model) model->SetActive(false);
    }
}

void BodyRandomizer::ReRandomize() {
    HideAll();
    if (models.empty()) return;
    // The index goes straight into models, so the draw must leave out its upper end: 3 models
    // allow 0 to 2. An empty reference, if drawn, shows nothing.
    const int index = MyRandom::RangeLevelRandomizer(0, static_cast<int>(models.size()), useSeedIfDefined);
    if (engine::GameObject* model = models[static_cast<size_t>(index)].Get()) model->SetActive(true);
}

engine::Routine BodyRandomizer::ShowLater() {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (models.empty()) co_return;
    const int index = MyRandom::RangeLevelRandomizer(0, static_cast<int>(models.size()), useSeedIfDefined);
    if (engine::GameObject* model = models[static_cast<size_t>(index)].Get()) model->SetActive(true);
}
