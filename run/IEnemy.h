#pragma once

#include "engine/assets/Color.h"

#include <glm/vec3.hpp>

class IRunnerPaint;

// A rival runner as the effect manager and the blast know it: its kind's paint, where it is,
// whether it is the tutorial's rival and the colour its paint shows in. The rivals implement it.
class IEnemy {
public:
    virtual ~IEnemy() = default;
    [[nodiscard]] virtual const IRunnerPaint& DataRunner() const = 0;
    [[nodiscard]] virtual glm::vec3 Position() const = 0;
    [[nodiscard]] virtual bool IsTutorial() const = 0;
    [[nodiscard]] virtual engine::Color PaintColorUI() const = 0;
    // Makes a pooled sample rival live (the level skip counts its paint).
    virtual void Activate() = 0;
};

// A paint puddle left by knocked-out rivals: whose paint it holds, how many rivals it stands for,
// where the runner hit it and the colour of its paint.
class IEnemyPuddle {
public:
    virtual ~IEnemyPuddle() = default;
    [[nodiscard]] virtual const IRunnerPaint& SourceRunner() const = 0;
    [[nodiscard]] virtual int EnemyCounter() const = 0;
    [[nodiscard]] virtual glm::vec3 HitPoint() const = 0;
    [[nodiscard]] virtual engine::Color PaintColorUI() const = 0;
};

// The rival spawner as the effect manager asks it: a sample rival of the run's target colour. It
// puts itself into `current` when it starts; with none the level skip does nothing.
class IEnemySpawner {
public:
    virtual ~IEnemySpawner() = default;
    [[nodiscard]] virtual IEnemy* GetSampleEnemy() = 0;

    static inline IEnemySpawner* current = nullptr;
};
