#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <array>
#include <cstdint>
#include <string>

class LocalizedText;

// The loading panel's "LOADING..." with cycling dots (every 0.2 s of game time). All loading texts
// share one step and one font size, kept across scene loads.
class LoadingAnimation : public engine::Component {
public:
    static constexpr const char* kTypeName = "LoadingAnimation";
    static constexpr float kStepSeconds = 0.2f;
    static constexpr const char* kLoadingKey = "Loading";

    static inline int index = 0;
    static inline float fontSize = 0.0f;
    std::array<std::string, 4> dots{"...", "", ".", ".."};

    void Start() override;

    // The text shown at the current step.
    [[nodiscard]] std::string CurrentText() const;

private:
    engine::Routine Animate();
    void WriteText();

    engine::Ref<LocalizedText> mText;
    // The frame the shared step last advanced in, so several texts advance it once per step.
    static inline int64_t sLastStepFrame = -1;
};
