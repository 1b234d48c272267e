/*
 * Scales the event system's drag threshold once at start and logs it before and after.
 */
#include "ui/DynamicDragThreshold.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <string>

void DynamicDragThreshold::Start() {
    engine::EventSystem* events = engine::EventSystem::Current(GetWorld());
    const engine::Input* input = GetWorld().Service<engine::Input>();
    if (events == nullptr) return;
    const float dpi = input != nullptr ? input->Dpi() : 0.0f;
    engine::LogInfo("Drag threshold " + std::to_string(events->pixelDragThreshold) + " " + std::to_string(dpi));
    // A threshold of 10 becomes 20 at 320 dpi; at 120 dpi the computed 7 loses to the existing 10.
    // A density of 0 changes nothing.
    events->pixelDragThreshold =
        std::max(events->pixelDragThreshold, static_cast<int>(dpi * static_cast<float>(events->pixelDragThreshold) / 160.0f));
    engine::LogInfo("Drag threshold updated " + std::to_string(events->pixelDragThreshold));
}
