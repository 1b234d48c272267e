/*
 * Passes hits, knock-outs and puddles to the game as paint, then raises an event with the amount
 * for display. The paint methods do nothing unless the game is running, while the coin methods
 * only place and announce a number. SkipLevel() repeats the knock-out step on a sample rival until
 * the game stops running or the cap is reached.
 */
#include "run/EffectManager.h"

#include "core/GameEngine.h"
#include "core/IRunnerPaint.h"
#include "engine/log/Log.h"
#include "engine/scene/Transform.h"
#include "run/IEnemy.h"
#include "run/RocketController.h"

#include <fmt/format.h>

float EffectManager::RunnerY() {
    return RocketController::instance != nullptr ? RocketController::instance->GetTransform().Position().y : 0.0f;
}

bool EffectManager::HitRunner(IEnemy& runner) {
    GameEngine* game = GameEngine::instance;
    if (game == nullptr || !game->isRunning()) return false;
    const IRunnerPaint& data = runner.DataRunner();
    game->BumpEnemy(data, game->multiplierPaint);
    OnCollectPaint.Raise(runner, data.GetPaintCountKick() * game->multiplierPaint);
    // Read after the paint is counted, so the answer reflects the state this hit led to.
    return game->isBonus();
}

bool EffectManager::KillRunner(IEnemy& runner) {
    GameEngine* game = GameEngine::instance;
    if (game == nullptr || !game->isRunning()) return false;
    const IRunnerPaint& data = runner.DataRunner();
    game->KillEnemy(data, game->multiplierPaint);
    OnCollectPaint.Raise(runner, data.GetPaintCountKill() * game->multiplierPaint);
    return game->isBonus();
}

void EffectManager::CollectPuddle(IEnemyPuddle& puddle, int multiplier) {
    GameEngine* game = GameEngine::instance;
    if (game == nullptr || !game->isRunning()) return;
    const IRunnerPaint& data = puddle.SourceRunner();
    game->CollectPuddle(data, puddle.EnemyCounter(), multiplier);
    // A multiplier of 2, a knock-out count of 5 and an enemy counter of 3 announce 30.
    OnCollectPuddle.Raise(puddle, multiplier * data.GetPaintCountKill() * puddle.EnemyCounter());
}

void EffectManager::CollectCoinGroup(const glm::vec3& position, int count) {
    // The height comes from the runner, not the coins: a group at (4, 0, 50) with the runner at y
    // 1 shows its number at (2, 5, 53).
    OnCollectCoin.Raise({position.x - 2.0f, RunnerY() + 4.0f, position.z + 3.0f}, count);
}

void EffectManager::CollectCoinBig(const glm::vec3& position, int count) {
    OnCollectCoin.Raise({position.x - 2.0f, RunnerY(), position.z + 3.0f}, count);
}

void EffectManager::CollectCoinBowling(const glm::vec3& position, int count) {
    OnCollectCoin.Raise({position.x, position.y + 3.0f, position.z}, count);
}

void EffectManager::CollectCoinChompa(const glm::vec3& position, int count) {
    OnCollectCoin.Raise({position.x - 3.0f, position.y + 3.0f, position.z}, count);
}

engine::Routine EffectManager::SkipLevel() {
    // Reset ahead of the early exits, so a skip that could not start reports 0 rather than the
    // previous count.
    mSkipLevelKills = 0;
    GameEngine* game = GameEngine::instance;
    if (game == nullptr || !game->isRunning() || IEnemySpawner::current == nullptr) co_return;
    IEnemy* runner = IEnemySpawner::current->GetSampleEnemy();
    if (runner == nullptr) co_return;
    runner->Activate();
    co_await engine::NextFrame();
    // Fetched again because the game may have gone away while the routine was suspended.
    game = GameEngine::instance;
    // Nothing in this loop waits, so the whole skip runs within one frame and a state that never
    // changes would hang it without the cap.
    while (game != nullptr && game->isRunning()) {
        if (mSkipLevelKills >= kSkipLevelKillCap) {
            engine::LogWarning(fmt::format("EffectManager : SkipLevel stopped after {} knock-outs, the paint target was not reached",
                                           mSkipLevelKills));
            co_return;
        }
        const IRunnerPaint& data = runner->DataRunner();
        game->KillEnemy(data, kSkipLevelMultiplier);
        ++mSkipLevelKills;
        OnCollectPaint.Raise(*runner, data.GetPaintCountKill() * kSkipLevelMultiplier);
    }
}
