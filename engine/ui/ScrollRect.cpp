/*
 * Scrolls a content rectangle behind a viewport, following the pointer during a drag and coasting
 * afterwards. Drag steps, inertia and SetNormalizedPosition all end in MoveBy, which clamps the
 * step, shifts the content's anchored position and raises onValueChanged. Rects supplies the
 * geometry for both moving and reporting the position, and returns false when either rectangle is
 * missing. While mDragging is set, LateUpdate leaves the content to the pointer.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RefField.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ScrollRect::DeclareFields(FieldSet<ScrollRect>& fields) {
    fields.Add("content", &ScrollRect::content)
        .Add("viewport", &ScrollRect::viewport)
        .Add("horizontal", &ScrollRect::horizontal)
        .Add("vertical", &ScrollRect::vertical)
        .Add("inertia", &ScrollRect::inertia)
        .Add("decelerationRate", &ScrollRect::decelerationRate);
}

bool ScrollRect::Rects(UiRect& contentRect, UiRect& viewRect) const {
    const RectTransform* c = content.Get();
    const RectTransform* v = viewport.Get() != nullptr ? viewport.Get() : GetComponent<RectTransform>();
    if (c == nullptr || v == nullptr) return false;
    contentRect = c->CanvasRect();
    // Moves made since the last layout count already.
    contentRect.Min += (c->anchoredPosition - c->LaidOutPosition()) * c->CanvasScale();
    viewRect = v->CanvasRect();
    return true;
}

glm::vec2 ScrollRect::normalizedPosition() const {
    UiRect c;
    UiRect v;
    if (!Rects(c, v)) return {0.0f, 0.0f};
    glm::vec2 result{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        const float range = c.Size[axis] - v.Size[axis];
        // With content 300 wide, a view 100 wide and the content's low edge 50 below the view's,
        // the range is 200 and the result 0.25. Content no larger than the view has nothing to
        // scroll and reads 0, which also avoids dividing by zero.
        result[axis] = range > 0.0f ? std::clamp((v.Min[axis] - c.Min[axis]) / range, 0.0f, 1.0f) : 0.0f;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    UiRect c;
    UiRect v;
    if (!Rects(c, v)) return;
    glm::vec2 delta{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        const float range = c.Size[axis] - v.Size[axis];
        if (range <= 0.0f) continue;
        const float wantedMin = v.Min[axis] - std::clamp(position[axis], 0.0f, 1.0f) * range;
        delta[axis] = wantedMin - c.Min[axis];
    }
    (void)MoveBy(delta);
}

bool ScrollRect::MoveBy(glm::vec2 delta) {
    RectTransform* c = content.Get();
    UiRect cr;
    UiRect vr;
    if (c == nullptr || !Rects(cr, vr)) return false;
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    for (int axis = 0; axis < 2; ++axis) {
        // The content's low edge stays between (view max - content size) and the view's low edge.
        const float low = std::min(vr.Min[axis], vr.Max()[axis] - cr.Size[axis]);
        // Content smaller than the view swaps the two limits, so min and max keep the clamp's
        // range in order: size 300 in a view of 0..100 gives -200..0, size 60 gives 0..40.
        const float high = std::max(vr.Min[axis], vr.Max()[axis] - cr.Size[axis]);
        const float target = std::clamp(cr.Min[axis] + delta[axis], low, high);
        delta[axis] = target - cr.Min[axis];
    }
    if (delta == glm::vec2(0.0f)) return false;
    // anchoredPosition is in the parent's units, so the canvas step is divided by the scale; the
    // floor keeps a zero scale from dividing by zero.
    const glm::vec2 scale = glm::max(glm::abs(c->CanvasScale()), glm::vec2(1e-6f));
    c->anchoredPosition += delta / scale;
    onValueChanged.Raise(normalizedPosition());
    return true;
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
    mDragging = true;
    mVelocity = {0.0f, 0.0f};
}

void ScrollRect::OnDrag(PointerEventData& data) {
    const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    const glm::vec2 delta = data.delta / scale;
    (void)MoveBy(delta);
    const float dt = std::max(1e-4f, GetTime().unscaledDeltaTime());
    // Averaging with the previous velocity evens out jerky steps: from rest, 10 units in 0.02 s is
    // 500 per second, stored as 250.
    mVelocity = glm::mix(mVelocity, delta / dt, 0.5f);
}

void ScrollRect::OnEndDrag(PointerEventData&) { mDragging = false; }

void ScrollRect::LateUpdate() {
    if (mDragging || !inertia || mVelocity == glm::vec2(0.0f)) return;
    const float dt = GetTime().unscaledDeltaTime();
    // The power makes the slowdown independent of frame rate: at 0.135, one second leaves 13.5% of
    // the speed however many frames it took.
    mVelocity *= std::pow(decelerationRate, dt);
    if (glm::length(mVelocity) < 1.0f) mVelocity = {0.0f, 0.0f};
    // No movement on either axis means the content is at its bounds, so the coasting ends.
    if (!MoveBy(mVelocity * dt)) mVelocity = {0.0f, 0.0f};
}

} // namespace engine
