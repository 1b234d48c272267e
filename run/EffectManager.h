#pragma once

#include "core/Singleton.h"
#include "engine/events/Event.h"
#include "engine/scene/Routine.h"

#include <glm/vec3.hpp>

class IEnemy;
class IEnemyPuddle;

// Turns hits on rival runners and pickups of paint puddles into the run's paint, and announces
// every paint and coin gain that earns a floating number (the paint-collect numbers listen). Lives
// in "GameplayMaster".
class EffectManager : public Singleton<EffectManager> {
public:
    // The level skip stops after this many knock-outs if the state never leaves Running (a sample
    // rival whose paint is not the target's, for one).
    static constexpr int kSkipLevelKillCap = 1000;
    static constexpr int kSkipLevelMultiplier = 15;

    static inline engine::Event<IEnemy&, int> OnCollectPaint;
    static inline engine::Event<IEnemyPuddle&, int> OnCollectPuddle;
    // Where the number shows, and the coins it counts.
    static inline engine::Event<glm::vec3, int> OnCollectCoin;

    // Only while running: the bump's paint; true when this hit reached the paint target.
    bool HitRunner(IEnemy& runner);
    // Only while running: the knock-out's paint; true when this reached the paint target.
    bool KillRunner(IEnemy& runner);
    void CollectPuddle(IEnemyPuddle& puddle, int multiplier);

    // Announcements only: the callers add the coins.
    void CollectCoinGroup(const glm::vec3& position, int count);
    void CollectCoinBig(const glm::vec3& position, int count);
    void CollectCoinBowling(const glm::vec3& position, int count);
    void CollectCoinChompa(const glm::vec3& position, int count);

    // The head-up display's skip: a sample rival's paint counted until the target is reached.
    engine::Routine SkipLevel();
    // How many knock-outs the last level skip counted.
    [[nodiscard]] int skipLevelKills() const { return mSkipLevelKills; }

private:
    [[nodiscard]] static float RunnerY();
    int mSkipLevelKills = 0;
};
