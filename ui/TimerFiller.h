#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
}

// A radial timer that empties counter-clockwise over `timer` seconds, fills clockwise over the same
// time, and starts again, while enabled.
class TimerFiller : public engine::Component {
public:
    static constexpr const char* kTypeName = "TimerFiller";

    int timer = 4;
    engine::Ref<engine::Image> imageFiller;

    static void DeclareFields(engine::FieldSet<TimerFiller>& fields);
    void OnEnable() override;
    void OnDisable() override;

private:
    void Empty();
    void Fill();
};
