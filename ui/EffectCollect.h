#pragma once

#include "core/Poolable.h"

#include <functional>

#include <glm/vec2.hpp>

namespace engine {
class Canvas;
class Transform;
}

// A pooled interface picture (a coin, a ticket) that pops in and flies to its counter, then hands
// extra back to whoever started it.
class EffectCollect : public Poolable {
public:
    static constexpr const char* kTypeName = "EffectCollect";
    using Callback = std::function<void(int extra)>;

    int extra = 0;

    void Reset() override {}
    void SetSource(const engine::Canvas& canvas, const engine::Transform& source, glm::vec2 offset);
    void SetSourceSameCanvas(const engine::Transform& source, glm::vec2 offset);
    void RunAnimation(engine::Transform& target, Callback completed, int extraValue);
    void RunAnimationNoScale(engine::Transform& target, Callback completed, int extraValue);

private:
    engine::Routine Fly(engine::Ref<engine::GameObject> target, Callback completed, bool scaleIn);
};
