#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/scene/Ref.h"
#include "run/BaseObject.h"

namespace engine {
class GameObject;
template <class T> class FieldSet;
} // namespace engine

// A ramp piece the runner runs up and over (start, straight middle or end piece). It takes its model
// from the current city's look when the city has one, and its model is a platform (layer 24) for
// the runner's ground probe.
class Ramp : public BaseObject {
public:
    enum class Placement { Start = 0, Straight = 1, End = 2 };

    static constexpr int kPlatformLayer = 24;

    engine::Ref<engine::GameObject> model;
    Placement placement = Placement::Start;

    static void DeclareFields(engine::FieldSet<Ramp>& fields);

    void Start() override;
    void Update() override;

    // The level environment's model slot for a placement.
    [[nodiscard]] static const char* ModelSlot(Placement placement);
};

template <>
struct engine::EnumNames<Ramp::Placement> {
    static constexpr engine::EnumEntry<Ramp::Placement> kEntries[] = {
        {"Start", Ramp::Placement::Start},
        {"Straight", Ramp::Placement::Straight},
        {"End", Ramp::Placement::End},
    };
};
