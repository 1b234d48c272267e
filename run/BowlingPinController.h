#pragma once

#include "engine/scene/Ref.h"
#include "run/BaseObject.h"

namespace engine {
class AudioSource;
struct Collision;
template <class T> class FieldSet;
} // namespace engine

// One bowling pin. Its own up axis lies flat while it stands, so it counts as down once that axis
// points well off the horizontal, however it lies.
class BowlingPinController : public BaseObject {
public:
    static constexpr int kGroundLayer = 23;
    static constexpr float kDownDot = 0.2f;

    engine::Ref<engine::AudioSource> hitSfx;
    bool pinDown = false;
    bool pinHit = false;

    static void DeclareFields(engine::FieldSet<BowlingPinController>& fields);

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    [[nodiscard]] bool IsDown() const;
};
