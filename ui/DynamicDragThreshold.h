#pragma once

#include "engine/scene/Component.h"

// Fits the interface's drag threshold to the screen density (the threshold is meant for 160 dpi).
class DynamicDragThreshold : public engine::Component {
public:
    static constexpr const char* kTypeName = "DynamicDragThreshold";
    void Start() override;
};
