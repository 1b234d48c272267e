/*
 * Latches the first moment a pin tips over, playing its sound then, and separately records whether
 * anything but the ground layer has touched it.
 */
#include "run/BowlingPinController.h"

#include "core/AudioManager.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Collision.h"
#include "engine/scene/GameObject.h"

#include <glm/geometric.hpp>

#include <cmath>

void BowlingPinController::DeclareFields(engine::FieldSet<BowlingPinController>& fields) {
    fields.Add("hitSfx", &BowlingPinController::hitSfx);
}

bool BowlingPinController::IsDown() const {
    // For a unit axis this dot product is the sine of its angle to the horizontal, so 0.2 is about
    // 11.5 degrees; the absolute value lets the axis tip either way.
    return std::abs(glm::dot(glm::vec3(0.0f, 1.0f, 0.0f), GetTransform().Up())) > kDownDot;
}

void BowlingPinController::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.OtherObject != nullptr && collision.OtherObject->Layer() != kGroundLayer) pinHit = true;
}

void BowlingPinController::Update() {
    if (pinDown || !IsDown()) return;
    pinDown = true;
    if (hitSfx && AudioManager::instance != nullptr) AudioManager::instance->PlaySfx(hitSfx.Get());
}
