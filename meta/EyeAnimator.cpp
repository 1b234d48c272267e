/*
 * Poses one eye by setting the local rotations of its ball and two lids, and animates blinking,
 * rolling and following a target. The rest rotations are recorded once, and opening the eye
 * returns to them. The pose methods act at once; Update then ends a blink when its time runs out,
 * turns the ball's parent while rolling, and last of all aims the ball at a target if one is set,
 * which overrides the ball's posed rotation.
 */
#include "meta/EyeAnimator.h"

#include "engine/scene/GameObject.h"
#include "engine/math/VectorMath.h"
#include "engine/time/Time.h"
#include "meta/DataFacePoses.h"

#include <cmath>

namespace {

constexpr float kBlinkSeconds = 0.05f;
// One full turn takes this long, which is 450 degrees a second.
constexpr float kRollTurnSeconds = 0.8f;
constexpr float kRollYawDegrees = 30.0f;

} // namespace

void EyeAnimator::DeclareFields(engine::FieldSet<EyeAnimator>& fields) {
    fields.Add("eyeLidTop", &EyeAnimator::eyeLidTop)
        .Add("eyeLidBottom", &EyeAnimator::eyeLidBottom)
        .Add("eyeBall", &EyeAnimator::eyeBall)
        .Add("followTarget", &EyeAnimator::followTarget);
}

void EyeAnimator::Awake() {
    Remember();
}

// Every pose method calls this before it changes anything, so a pose set before Awake is not
// mistaken for the rest rotation.
void EyeAnimator::Remember() {
    if (mRemembered) return;
    mRemembered = true;
    if (engine::GameObject* top = eyeLidTop.Get()) rotationTop = top->GetTransform().LocalRotation();
    if (engine::GameObject* bottom = eyeLidBottom.Get()) rotationBottom = bottom->GetTransform().LocalRotation();
    if (engine::GameObject* ball = eyeBall.Get()) rotationBall = ball->GetTransform().LocalRotation();
    if (engine::Transform* pivot = BallPivot()) mPivotRotation = pivot->LocalRotation();
}

// Rolling turns the ball's parent rather than the ball, which leaves the ball's own sideways tilt
// in place. Null when there is no ball or it has no parent.
engine::Transform* EyeAnimator::BallPivot() const {
    engine::GameObject* ball = eyeBall.Get();
    return ball != nullptr ? ball->GetTransform().Parent() : nullptr;
}

void EyeAnimator::SetLocalRotation(const engine::Ref<engine::GameObject>& target, const glm::quat& rotation) {
    if (engine::GameObject* object = target.Get()) object->GetTransform().SetLocalRotation(rotation);
}

void EyeAnimator::Update() {
    const float dt = GetTime().deltaTime();
    if (mBlinkSecondsLeft > 0.0f) {
        mBlinkSecondsLeft -= dt;
        // Opens on the first frame at or past the end, so a blink lasts at least its set time and
        // is rounded up to a whole frame.
        if (mBlinkSecondsLeft <= 0.0f) SetOpen();
    }
    if (mRolling) {
        // The remainder keeps the angle below a full turn: at 350 degrees a frame of 0.04 s adds
        // 18 and leaves 8.
        mRollDegrees = std::fmod(mRollDegrees + 360.0f * dt / kRollTurnSeconds, 360.0f);
        if (engine::Transform* pivot = BallPivot()) {
            pivot->SetLocalRotation(mPivotRotation *
                                    glm::angleAxis(glm::radians(mRollDegrees), glm::vec3(0.0f, 0.0f, 1.0f)));
        }
    }
    if (engine::GameObject* target = followTarget.Get()) {
        if (engine::GameObject* ball = eyeBall.Get()) {
            engine::Transform& t = ball->GetTransform();
            const glm::vec3 to = target->GetTransform().Position() - t.Position();
            // A target at the eye's own position gives no direction to look in, so the ball keeps
            // its rotation.
            if (glm::dot(to, to) > 1e-8f) t.SetRotation(engine::VectorMath::LookRotation(to));
        }
    }
}

void EyeAnimator::SetClose() {
    Remember();
    SetLocalRotation(eyeBall, rotationBall);
    SetLocalRotation(eyeLidTop, engine::Transform::EulerToQuat({0.0f, 0.0f, 0.0f}));
    SetLocalRotation(eyeLidBottom, engine::Transform::EulerToQuat({-180.0f, 0.0f, 0.0f}));
}

// Opening ends a pending blink and the rolling.
void EyeAnimator::SetOpen() {
    Remember();
    mBlinkSecondsLeft = 0.0f;
    mRolling = false;
    mRollDegrees = 0.0f;
    if (engine::Transform* pivot = BallPivot()) pivot->SetLocalRotation(mPivotRotation);
    SetLocalRotation(eyeBall, rotationBall);
    SetLocalRotation(eyeLidTop, rotationTop);
    SetLocalRotation(eyeLidBottom, rotationBottom);
}

// A second blink before the first has ended starts the time again.
void EyeAnimator::SetBlink() {
    SetClose();
    mBlinkSecondsLeft = kBlinkSeconds;
}

void EyeAnimator::SetRotations(const EyePose& pose) {
    Remember();
    // A pending blink is dropped, or its end would call SetOpen and wipe out this pose.
    mBlinkSecondsLeft = 0.0f;
    SetLocalRotation(eyeLidTop, engine::Transform::EulerToQuat(pose.rotationLidTop));
    SetLocalRotation(eyeLidBottom, engine::Transform::EulerToQuat(pose.rotationLidBottom));
    SetLocalRotation(eyeBall, engine::Transform::EulerToQuat(pose.rotationBall));
}

// The tilt starts from the rest rotation, not the current one, so repeated calls do not add up.
// The ball looks 30 degrees off to one side, and turning its parent sweeps that gaze round in a
// circle; the flag chooses the side.
void EyeAnimator::SetRolling(bool forward) {
    Remember();
    mBlinkSecondsLeft = 0.0f;
    glm::vec3 euler = engine::Transform::QuatToEuler(rotationBall);
    euler.y += forward ? -kRollYawDegrees : kRollYawDegrees;
    SetLocalRotation(eyeBall, engine::Transform::EulerToQuat(euler));
    mRolling = true;
    mRollDegrees = 0.0f;
}

void EyeAnimator::SetFollow(engine::Transform* target) {
    followTarget.Reset(target != nullptr ? &target->GetGameObject() : nullptr);
}

// The ball keeps the direction it last had until a pose method sets it again.
void EyeAnimator::ResetFollow() {
    followTarget.Reset(nullptr);
}
