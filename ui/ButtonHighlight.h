#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
}

// A highlight loop for a button a tutorial points at: two quick pulses and a shine every few
// seconds while the button is interactable (game time).
class ButtonHighlight : public engine::Component {
public:
    static constexpr const char* kTypeName = "ButtonHighlight";
    static constexpr float kShineFramesPerSecond = 60.0f;

    engine::Ref<engine::Image> highlightImage;
    std::vector<std::string> sprites;

    static void DeclareFields(engine::FieldSet<ButtonHighlight>& fields);

    void OnDisable() override;
    void SetAnimationRoutine(bool enable);
    [[nodiscard]] bool IsRunning() const { return mRunning; }

private:
    engine::Routine Loop();
    void StopLoop();

    engine::Ref<engine::Button> button;
    engine::RoutineHandle mRoutine;
    bool mRunning = false;
    bool mScaleKnown = false;
    glm::vec3 mScale{1.0f};
};
