#pragma once

#include "core/Singleton.h"
#include "engine/scene/Ref.h"
#include "run/IStreetBorders.h"

#include <vector>

namespace engine {
class GameObject;
}

// The side fences that follow the runner (shown in the bonus stretch, or always where the scene
// asks for them) and the street's left and right limits, which everyone who places or steers
// things on the street asks for. The limits are the x of the first fence piece of each side.
class BorderManager : public Singleton<BorderManager>, public IStreetBorders {
public:
    // A piece whose far end is this far behind the runner moves to the front.
    static constexpr float kRecycleBehind = 50.0f;
    // The limits when a side has no fence piece (a scene without fences).
    static constexpr float kDefaultLimitX = 8.0f;

    std::vector<engine::Ref<engine::GameObject>> bordersLeft;
    std::vector<engine::Ref<engine::GameObject>> bordersRight;
    // z distance between the first two left pieces, measured when first started.
    float fenceLength = 0.0f;
    bool hasBorders = false;

    static void DeclareFields(engine::FieldSet<BorderManager>& fields);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // z is not used: the street is straight.
    [[nodiscard]] float GetLevelMinX(float z) const;
    [[nodiscard]] float GetLevelMaxX(float z) const;
    // A draw in [min x, max x] from the engine's own generator.
    [[nodiscard]] float GetLevelRandomX(float z) const;
    // min x < x < max x; y is not used.
    [[nodiscard]] bool IsInside(float x, float y) const override;
    void ActivateBorders(bool enable);

private:
    void SetVisible(std::vector<engine::Ref<engine::GameObject>>& pieces, bool visible);
    void Recycle(std::vector<engine::Ref<engine::GameObject>>& pieces, float runnerZ);
};
