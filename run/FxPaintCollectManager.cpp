/*
 * Turns paint, puddle and coin events into floating numbers. Start fills the pool and subscribes;
 * the handlers work out a position and colour and pass them to CreateNumber, which takes a number
 * from the pool, resets it and starts its coin or move animation. A moving number raises
 * OnCollectPaintComplete with its count as it sets off. Without a template there is neither pool
 * nor subscription, and CreateNumber returns null.
 */
#include "run/FxPaintCollectManager.h"

#include "core/GameEngine.h"
#include "core/MySceneManager.h"
#include "engine/assets/FieldSet.h"
#include "engine/components/Camera.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "run/CameraFollow.h"
#include "run/EffectManager.h"
#include "run/FxPaintCollect.h"
#include "run/IEnemy.h"
#include "run/RocketController.h"

void FxPaintCollectManager::DeclareFields(engine::FieldSet<FxPaintCollectManager>& fields) {
    fields.Add("numberTemplate", &FxPaintCollectManager::numberTemplate).Add("targetPaints", &FxPaintCollectManager::targetPaints);
}

void FxPaintCollectManager::Start() {
    if (numberTemplate.empty()) {
        engine::LogError("FxPaintCollectManager : " + GetGameObject().Name() + ": numberTemplate is not set; no numbers are shown");
        return;
    }
    pool.emplace(GetWorld());
    pool->SetRecycle(true);
    pool->AddObjects(numberTemplate, kPrecreated, &GetTransform(), false);
    EffectManager::OnCollectPaint.Add(this, &FxPaintCollectManager::HandlePaint);
    EffectManager::OnCollectPuddle.Add(this, &FxPaintCollectManager::HandlePuddle);
    EffectManager::OnCollectCoin.Add(this, &FxPaintCollectManager::HandleCoin);
    MySceneManager::OnSceneLoaded.Add(this, &FxPaintCollectManager::HandleSceneLoaded);
    mSubscribed = true;
    // Called once by hand, since a scene load raised before the subscription above would not have
    // reached this object.
    HandleSceneLoaded();
}

void FxPaintCollectManager::OnDestroy() {
    // The events are static and outlive this component, so every handler added in Start must be
    // removed, or a later event would call into a destroyed object. The flag skips this when Start
    // stopped early.
    if (!mSubscribed) return;
    EffectManager::OnCollectPaint.Remove(this, &FxPaintCollectManager::HandlePaint);
    EffectManager::OnCollectPuddle.Remove(this, &FxPaintCollectManager::HandlePuddle);
    EffectManager::OnCollectCoin.Remove(this, &FxPaintCollectManager::HandleCoin);
    MySceneManager::OnSceneLoaded.Remove(this, &FxPaintCollectManager::HandleSceneLoaded);
    mSubscribed = false;
}

void FxPaintCollectManager::HandleSceneLoaded() {
    // Without a CameraFollow the camera set earlier is kept.
    if (CameraFollow::instance != nullptr) canvasCamera = CameraFollow::instance->renderCamera;
}

bool FxPaintCollectManager::PowerupView() { return CameraFollow::instance != nullptr && CameraFollow::instance->isPowerupCamera; }

FxPaintCollect* FxPaintCollectManager::CreateNumber(const glm::vec3& position, const engine::Color& color, int count, bool move,
                                                    bool slow) {
    if (!pool) return nullptr;
    engine::GameObject* object = pool->InstantiateObject(numberTemplate);
    FxPaintCollect* number = object != nullptr ? object->GetComponent<FxPaintCollect>() : nullptr;
    if (number == nullptr) return nullptr;
    // Counts numbers handed out, reused ones included, and does not go down on release.
    ++mCreated;
    engine::Transform& transform = object->GetTransform();
    // A reused number may still hang under this object from its last attach. Without a parent its
    // local position is its world position, so the offsets of its tweens are plain world
    // distances.
    transform.SetParent(nullptr, true);
    transform.SetLocalScale(glm::vec3(PowerupView() ? kPowerupScale : 1.0f));
    transform.SetPosition(position);
    transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Before the animation starts, because it re-arms the number and sets the scale that PlayMove
    // reads, and before activation, so the old text is not shown.
    number->SetCount(count);
    number->SetColor(color);
    object->SetActive(true);
    if (!move) {
        number->PlayCoin(*this);
        return number;
    }
    const bool bonus = GameEngine::instance != nullptr && GameEngine::instance->isBonus();
    float ttl = slow ? 1.0f : 0.5f;
    // The wait before shrinking goes from 0.5 to 1.5 seconds in a bonus run, or from 1 to 2 for a
    // slow number.
    if (bonus) ttl *= slow ? 2.0f : 3.0f;
    // Must be set before PlayMove, which calls it right away.
    number->Completed = [count] { OnCollectPaintComplete.Raise(count); };
    number->PlayMove(*this, ttl, slow);
    return number;
}

void FxPaintCollectManager::HandlePaint(IEnemy& runner, int count) {
    glm::vec3 at = runner.Position();
    const float runnerY = RocketController::instance != nullptr ? RocketController::instance->GetTransform().Position().y : 0.0f;
    // With the runner at y = 0, a rival at 0.5 gets its number at 4.5, while one at 3 is already
    // high and gets it at 4. Exactly 1 above still takes the larger lift.
    at.y += at.y > runnerY + 1.0f ? 1.0f : 4.0f;
    CreateNumber(at, runner.PaintColorUI(), count, true, runner.IsTutorial() && count == 2);
}

void FxPaintCollectManager::HandlePuddle(IEnemyPuddle& puddle, int count) {
    glm::vec3 runner(0.0f);
    if (RocketController::instance != nullptr) runner = RocketController::instance->GetTransform().Position();
    // Only x comes from the hit; height and depth follow the runner. With the runner at (0, 0,
    // 100) and a hit at x = 2 the number appears at (2, 5, 103), or at y = 15 in the powerup view.
    glm::vec3 at{puddle.HitPoint().x, runner.y + 5.0f, runner.z + 3.0f};
    if (PowerupView()) at.y += 10.0f;
    CreateNumber(at, puddle.PaintColorUI(), count, true, false);
}

// Shown exactly at the given position. Coins do not take the move path, so they do not raise
// OnCollectPaintComplete.
void FxPaintCollectManager::HandleCoin(glm::vec3 position, int count) { CreateNumber(position, kCoinColor, count, false, false); }
