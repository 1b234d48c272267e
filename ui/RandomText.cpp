/*
 * Awake picks one string by a random index and writes it to the referenced text.
 */
#include "ui/RandomText.h"

#include "engine/components/Text.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefField.h"
#include "engine/scene/World.h"

namespace {

// An index in [0, count) from the engine's own generator (decoration, not the game's seeded streams).
int Pick(engine::World& world, int count) {
    engine::Random* random = world.Service<engine::Random>();
    // Without a generator the first entry is taken, so the caller must pass a count of at least 1.
    return random != nullptr ? random->Range(0, count) : 0;
}

} // namespace

void RandomText::DeclareFields(engine::FieldSet<RandomText>& fields) {
    fields.Add("textObject", &RandomText::textObject).Add("textStrings", &RandomText::textStrings);
}

void RandomText::Awake() {
    engine::Text* text = textObject.Get();
    // Leaving here on an empty list keeps the text as it was and keeps a count of 0 away from
    // Pick.
    if (text == nullptr || textStrings.empty()) return;
    text->SetText(textStrings[static_cast<size_t>(Pick(GetWorld(), static_cast<int>(textStrings.size())))]);
}
