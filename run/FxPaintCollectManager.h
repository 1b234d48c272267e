#pragma once

#include "core/ObjectPool.h"
#include "engine/assets/Color.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

#include <optional>
#include <string>

namespace engine {
class Camera;
class GameObject;
template <class T> class FieldSet;
} // namespace engine
class FxPaintCollect;
class IEnemy;
class IEnemyPuddle;

// Shows the floating numbers of paint and coin gains: paint numbers in the paint's colour rise from
// the rival or puddle and then attach to the canvas (which rides with the camera rig, so they stay
// in view), coin numbers in orange drift ahead and fade. Lives in the world-space canvas of
// "GameplayMaster"; the canvas is drawn by the run camera, kept in `canvasCamera`.
class FxPaintCollectManager : public engine::Component {
public:
    static constexpr int kPrecreated = 6;
    static constexpr float kPowerupScale = 1.8f;
    static inline const engine::Color kCoinColor{1.0f, 0.664f, 0.0f, 1.0f};

    // Raised when a paint number starts its move; the head-up display's paint items count up.
    static inline engine::Event<int> OnCollectPaintComplete;

    // Resource path of the number template (a FxPaintCollect with its label).
    std::string numberTemplate;
    engine::Ref<engine::GameObject> targetPaints;
    std::optional<ObjectPool> pool;
    // The camera the canvas is drawn with: the run camera, set on every scene load.
    engine::Ref<engine::Camera> canvasCamera;

    static void DeclareFields(engine::FieldSet<FxPaintCollectManager>& fields);

    void Start() override;
    void OnDestroy() override;

    // The number made; nullptr when the template cannot be made.
    FxPaintCollect* CreateNumber(const glm::vec3& position, const engine::Color& color, int count, bool move, bool slow);

    [[nodiscard]] int created() const { return mCreated; }

private:
    void HandlePaint(IEnemy& runner, int count);
    void HandlePuddle(IEnemyPuddle& puddle, int count);
    void HandleCoin(glm::vec3 position, int count);
    void HandleSceneLoaded();
    [[nodiscard]] static bool PowerupView();

    bool mSubscribed = false;
    int mCreated = 0;
};
