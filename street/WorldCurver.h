#pragma once

#include "core/GameEngine.h"
#include "core/Singleton.h"
#include "engine/assets/EnumNames.h"
#include "engine/random/Random.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

#include <glm/vec2.hpp>

// The run's world bend: every frame it feeds the two bend strengths to the shaders as global values,
// and while a run is on it lets the bend wander between six shapes in environments that animate
// it. Objects the shaders do not bend follow it through CurvePositionUpdate. The single manager of
// the run scene.
class WorldCurver : public Singleton<WorldCurver> {
public:
    enum class CurveState { StraightDown = 0, StraightUp = 1, LeftDown = 2, LeftUp = 3, RightDown = 4, RightUp = 5 };

    static constexpr int kCurveStateCount = 6;
    // Each bend takes this long, and each shape is held this long.
    static constexpr float kTransitionTime = 10.0f;
    // Upward shapes bend half as much as the downward ones, the other way.
    static constexpr float kUpFactor = -0.5f;
    static constexpr float kStrengthScale = 100.0f;

    // The bend of a scene opened without a world registry.
    float curveXStrengthEditor = 0.18f;
    float curveYStrengthEditor = 0.18f;
    // Not read.
    bool curveOverride = false;
    float origCurveX = 0.0f;
    float origCurveY = 0.0f;
    float curveX = 0.0f;
    float curveY = 0.0f;
    float curveXto = 0.0f;
    float curveYto = 0.0f;
    bool curveAnimateX = false;
    bool curveAnimateY = false;
    CurveState curveState = CurveState::StraightDown;
    CurveState curveStateNext = CurveState::StraightDown;
    engine::RoutineHandle animRoutine;
    // False: no bend at all.
    bool isCurveEnabled = true;

    static void DeclareFields(engine::FieldSet<WorldCurver>& fields);

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shader values: 0 when the bend is off, else the current bend / 100 (the editor strengths
    // without a world registry).
    [[nodiscard]] float curveStrengthX() const;
    [[nodiscard]] float curveStrengthY() const;

    // The (x, y) bend a shape aims at, from the environment's strengths.
    [[nodiscard]] static glm::vec2 TargetOf(CurveState state, float strengthX, float strengthY);
    // Draws the next shape (different from the current one) unless one is already pending.
    void ChooseNextState();
    [[nodiscard]] bool isAnimating() const { return mAnimating; }
    // The seed the shape generator got at start.
    [[nodiscard]] int32_t shapeSeed() const { return mShapeSeed; }

private:
    void HandleGameStateUpdated(GameEngine::GameState state);
    void StartAnimation();
    void StopAnimation();
    void Unsubscribe();
    engine::Routine AnimRoutine();
    [[nodiscard]] bool HasRegistry() const;

    engine::Random mShapeRandom;
    int32_t mShapeSeed = 0;
    bool mAnimating = false;
    engine::Ref<GameEngine> mGameEngine;
};

template <> struct engine::EnumNames<WorldCurver::CurveState> {
    static constexpr EnumEntry<WorldCurver::CurveState> kEntries[] = {
        {"StraightDown", WorldCurver::CurveState::StraightDown}, {"StraightUp", WorldCurver::CurveState::StraightUp},
        {"LeftDown", WorldCurver::CurveState::LeftDown},         {"LeftUp", WorldCurver::CurveState::LeftUp},
        {"RightDown", WorldCurver::CurveState::RightDown},       {"RightUp", WorldCurver::CurveState::RightUp},
    };
};
