/*
 * Works out two bend strengths and writes them to the render device every frame. Start takes the
 * base strengths from the world registry's environment, or from the editor fields without a
 * registry, and subscribes to game state changes. The running state starts a routine that tweens
 * curveX and curveY from shape to shape, and other states stop it. Update only reads the result,
 * so animation and shader output meet in those two fields.
 */
#include "street/WorldCurver.h"

#include "core/BuildingManager.h"
#include "core/MyRandom.h"
#include "engine/components/RenderSystem.h"
#include "engine/render/WorldBend.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

#include <limits>

void WorldCurver::DeclareFields(engine::FieldSet<WorldCurver>& fields) {
    fields.Add("curveXStrengthEditor", &WorldCurver::curveXStrengthEditor)
        .Add("curveYStrengthEditor", &WorldCurver::curveYStrengthEditor)
        .Add("curveOverride", &WorldCurver::curveOverride)
        .Add("isCurveEnabled", &WorldCurver::isCurveEnabled);
}

bool WorldCurver::HasRegistry() const { return BuildingManager::instance != nullptr; }

void WorldCurver::OnEnable() {
    // The shader values are set by name; nothing to look up ahead.
}

void WorldCurver::Start() {
    if (HasRegistry()) {
        // A registry without a loaded environment bends by the environment's defaults.
        const DataLevelEnv* env = BuildingManager::instance->environment();
        const DataLevelEnv defaults;
        const DataLevelEnv& source = env != nullptr ? *env : defaults;
        origCurveX = source.curveStrengthX;
        origCurveY = source.curveStrengthY;
        curveAnimateX = source.curveAnimateX;
        curveAnimateY = source.curveAnimateY;
    } else {
        origCurveX = curveXStrengthEditor;
        origCurveY = curveYStrengthEditor;
        curveAnimateX = false;
        curveAnimateY = false;
    }
    curveX = 0.0f;
    // Together with curveX at 0 this is the StraightDown shape, matching the initial curveState.
    curveY = origCurveY;
    // One draw from the ordinary stream seeds the shapes, so a run's seed fixes them too.
    mShapeSeed = MyRandom::Range(0, std::numeric_limits<int>::max());
    mShapeRandom.InitState(mShapeSeed);
    if (GameEngine* game = GameEngine::instance) {
        // Remembered so that Unsubscribe reaches the engine subscribed to, even if the static
        // instance has changed by then.
        mGameEngine.Reset(game);
        game->OnGameStateUpdated.Add(this, &WorldCurver::HandleGameStateUpdated);
    }
}

void WorldCurver::Update() {
    auto* render = GetWorld().Service<engine::RenderSystem>();
    if (render == nullptr) return;
    render->Device().SetGlobalFloat(engine::kCurveStrengthXName, curveStrengthX());
    render->Device().SetGlobalFloat(engine::kCurveStrengthYName, curveStrengthY());
}

void WorldCurver::OnDisable() {
    StopAnimation();
    Unsubscribe();
}

void WorldCurver::OnDestroy() {
    StopAnimation();
    Unsubscribe();
    Singleton<WorldCurver>::OnDestroy();
}

float WorldCurver::curveStrengthX() const {
    if (!isCurveEnabled) return 0.0f;
    // Without a registry the editor strength is read directly, so changing it takes effect on the
    // next frame: 0.18 becomes 0.0018.
    return (HasRegistry() ? curveX : curveXStrengthEditor) / kStrengthScale;
}

float WorldCurver::curveStrengthY() const {
    if (!isCurveEnabled) return 0.0f;
    return (HasRegistry() ? curveY : curveYStrengthEditor) / kStrengthScale;
}

glm::vec2 WorldCurver::TargetOf(CurveState state, float strengthX, float strengthY) {
    switch (state) {
        case CurveState::StraightDown: return {0.0f, strengthY};
        // With strengthY at 0.18 the upward shapes aim at -0.09.
        case CurveState::StraightUp: return {0.0f, kUpFactor * strengthY};
        case CurveState::LeftDown: return {strengthX, strengthY};
        case CurveState::LeftUp: return {strengthX, kUpFactor * strengthY};
        case CurveState::RightDown: return {-strengthX, strengthY};
        case CurveState::RightUp: return {-strengthX, kUpFactor * strengthY};
    }
    // Reached only for a value outside the enum, which then bends like StraightDown.
    return {0.0f, strengthY};
}

void WorldCurver::ChooseNextState() {
    // The two differ when the animation was stopped before a bend was recorded as done. The next
    // start then heads for that same shape instead of drawing another.
    if (curveState != curveStateNext) return;
    // Six shapes and one excluded: each draw hits another shape with probability 5/6.
    while (curveStateNext == curveState) {
        // The draw is cast straight to the enum, so its values must run from 0 to kCurveStateCount
        // - 1 without gaps.
        curveStateNext = static_cast<CurveState>(mShapeRandom.Range(0, kCurveStateCount));
    }
}

void WorldCurver::HandleGameStateUpdated(GameEngine::GameState state) {
    if (state == GameEngine::GameState::Running) {
        StartAnimation();
    } else {
        StopAnimation();
    }
}

void WorldCurver::StartAnimation() {
    // mAnimating keeps a repeated Running notification from starting a second routine.
    if ((!curveAnimateX && !curveAnimateY) || mAnimating) return;
    mAnimating = true;
    animRoutine = StartRoutine(AnimRoutine());
}

void WorldCurver::StopAnimation() {
    // Stopping the routine would not end the tweens it has launched, so they are killed through
    // the target set in AnimRoutine.
    if (auto* tweens = GetWorld().Service<engine::TweenManager>()) tweens->KillTarget(this);
    if (mAnimating) StopRoutine(animRoutine);
    animRoutine = {};
    mAnimating = false;
}

void WorldCurver::Unsubscribe() {
    if (GameEngine* game = mGameEngine.Get()) game->OnGameStateUpdated.Remove(this, &WorldCurver::HandleGameStateUpdated);
    // Makes a second call, as when OnDestroy follows OnDisable, find nothing to remove.
    mGameEngine.Reset();
}

engine::Routine WorldCurver::AnimRoutine() {
    // Counted from the start, the first bend runs from 10 to 20 s, its shape holds until 30 s, and
    // then the next bend begins.
    co_await engine::WaitForSeconds(kTransitionTime);
    while (true) {
        ChooseNextState();
        // Targets come from the base strengths, not the current bend, so errors and halvings do
        // not build up from shape to shape.
        const glm::vec2 target = TargetOf(curveStateNext, origCurveX, origCurveY);
        curveXto = target.x;
        curveYto = target.y;
        if (auto* tweens = GetWorld().Service<engine::TweenManager>()) {
            if (curveAnimateX) {
                // The getter lets the bend begin at the present value, wherever an earlier stop
                // left it. Both lambdas capture this, so the tween must not outlive the component.
                tweens->To([this] { return curveX; }, [this](float v) { curveX = v; }, curveXto, kTransitionTime)
                    .SetEase(engine::Ease::InOutSine)
                    .SetTarget(this);
            }
            if (curveAnimateY) {
                tweens->To([this] { return curveY; }, [this](float v) { curveY = v; }, curveYto, kTransitionTime)
                    .SetEase(engine::Ease::InOutSine)
                    .SetTarget(this);
            }
        }
        co_await engine::WaitForSeconds(kTransitionTime);
        // Recorded only after the bend's full time; until then the shape counts as pending for
        // ChooseNextState.
        curveState = curveStateNext;
        co_await engine::WaitForSeconds(kTransitionTime);
    }
}
