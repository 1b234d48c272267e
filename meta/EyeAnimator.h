#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/gtc/quaternion.hpp>

struct EyePose;

namespace engine {
class GameObject;
class Transform;
}

// One eye of a face: its two lids and the eyeball, which sits on its own pivot so it can roll.
// Blinks and rolling run on timers in Update, so a blinking face never allocates.
class EyeAnimator : public engine::Component {
public:
    engine::Ref<engine::GameObject> eyeLidTop;
    engine::Ref<engine::GameObject> eyeLidBottom;
    engine::Ref<engine::GameObject> eyeBall;
    glm::quat rotationTop{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat rotationBottom{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat rotationBall{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::GameObject> followTarget;

    static void DeclareFields(engine::FieldSet<EyeAnimator>& fields);

    void Awake() override;
    void Update() override;

    void SetOpen();
    void SetClose();
    // Closed for 0.05 s, then open.
    void SetBlink();
    void SetRotations(const EyePose& pose);
    void SetRolling(bool forward);
    void SetFollow(engine::Transform* target);
    void ResetFollow();

    [[nodiscard]] bool IsBlinking() const { return mBlinkSecondsLeft > 0.0f; }
    [[nodiscard]] bool IsRolling() const { return mRolling; }

private:
    void Remember();
    static void SetLocalRotation(const engine::Ref<engine::GameObject>& target, const glm::quat& rotation);
    engine::Transform* BallPivot() const;

    float mBlinkSecondsLeft = 0.0f;
    bool mRolling = false;
    bool mRemembered = false;
    float mRollDegrees = 0.0f;
    glm::quat mPivotRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
