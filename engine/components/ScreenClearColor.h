#pragma once

#include "engine/assets/Color.h"
#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"

namespace engine {

// The colour the screen shows where no camera draws: before a scene's cameras exist and while
// scenes load. Set once by the first scene; it stays after that scene goes.
class ScreenClearColor : public Component {
public:
    static constexpr const char* kTypeName = "ScreenClearColor";

    Color color{0.0f, 0.0f, 0.0f, 1.0f};

    static void DeclareFields(FieldSet<ScreenClearColor>& f) { f.Add("color", &ScreenClearColor::color); }

    void Awake() override;
};

} // namespace engine
