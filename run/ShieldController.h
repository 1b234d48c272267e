#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
template <class T> class MethodSet;
}

// The one-hit shield the player can carry into a run. Whether one is carried is the stored flag
// "B_SH" (through PlayerData); this component shows it around the runner and uses it up. Lives on
// the runner's object.
class ShieldController : public engine::Component {
public:
    static constexpr float kCooldownSeconds = 0.3f;
    static constexpr const char* kStopCooldownMethod = "StopShieldCooldown";

    // A shield was used up; the captions show "Shield lost!" when the sender's textEffect is set.
    static inline engine::Event<ShieldController&> OnConsume;

    engine::Ref<engine::GameObject> shield;
    bool active = false;
    bool cooldown = false;
    bool textEffect = true;

    static void DeclareFields(engine::FieldSet<ShieldController>& fields);
    static void DeclareMethods(engine::MethodSet<ShieldController>& methods);

    void Start() override;
    void OnDestroy() override;

    [[nodiscard]] bool isActive() const { return active || cooldown; }
    [[nodiscard]] bool isCooldown() const { return cooldown; }

    void Consume(bool showTextEffect);
    // The visual only; the shield's state stays as it is.
    void SetShieldActive(bool enable);
    void StopShieldCooldown();

private:
    void HandleShieldUpdated();
    bool mSubscribed = false;
};
