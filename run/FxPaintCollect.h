#pragma once

#include "core/Poolable.h"
#include "engine/assets/Color.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/tween/Ease.h"

#include <glm/vec3.hpp>

#include <array>
#include <functional>

namespace engine {
class GameObject;
class Text;
class Transform;
template <class T> class FieldSet;
} // namespace engine
class FxPaintCollectManager;

// One floating "+N" number in the world, pooled by the paint-collect manager. Its state is kept on
// an engine Text label (text, colour with alpha) and the label's and its own transforms (scale,
// position, parent), which the world-space canvas draws. Its routines run on the manager and stop
// at its release, so a reused number inherits none.
class FxPaintCollect : public Poolable {
public:
    // The label: a Text component on a child, drawn by the canvas.
    engine::Ref<engine::Text> text;
    // The label's normal scale.
    glm::vec3 scaleOrig{1.0f};
    float moveWaitTime = 0.0f;
    std::function<void()> Completed;
    engine::Ref<engine::GameObject> nextParent;
    bool moving = false;
    bool outofscreenDetection = true;

    static void DeclareFields(engine::FieldSet<FxPaintCollect>& fields);

    void Reset() override {}
    void Update() override;

    // "+" and the count; the label at its normal scale, 1.2 times it from 3 on.
    void SetCount(int count);
    void SetColor(const engine::Color& color);
    // Stops its tweens and routines and hands it back to its pool.
    void ReleaseMe();

    // The number's animations, started on the manager.
    void PlayCoin(FxPaintCollectManager& manager);
    void PlayMove(FxPaintCollectManager& manager, float ttl, bool slow);
    void StartAttach();

    [[nodiscard]] int count() const { return mCount; }
    [[nodiscard]] engine::Transform* label() const;

private:
    engine::Routine CoinAnimation();
    engine::Routine MoveAnimation(bool slow);
    engine::Routine Attach();
    void RunOnManager(engine::Routine routine);
    void KillTweens();
    void TweenLabelScale(const glm::vec3& from, const glm::vec3& to, float seconds, engine::Ease ease);
    void TweenOffset(int axis, float by, float seconds);

    engine::Ref<FxPaintCollectManager> mManager;
    std::array<engine::RoutineHandle, 3> mRoutines{};
    int mCount = 0;
    bool mReleased = true;
};
