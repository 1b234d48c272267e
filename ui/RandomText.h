/*
 * Declares a component whose target text and candidate strings are declared fields, read in Awake.
 */
#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}

// Shows a random one of its texts when created.
class RandomText : public engine::Component {
public:
    static constexpr const char* kTypeName = "RandomText";

    engine::Ref<engine::Text> textObject;
    // One entry is shown as it stands; repeating a string makes it more likely.
    std::vector<std::string> textStrings;

    static void DeclareFields(engine::FieldSet<RandomText>& fields);
    void Awake() override;
};
