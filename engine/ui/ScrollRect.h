#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

#include <glm/vec2.hpp>

namespace engine {

// A scroll view: dragging moves content inside viewport (its own rectangle when none is set; put
// a RectClip on it to clip), horizontally and/or vertically, kept within the content's bounds.
// After a drag the content keeps its velocity, slowing by decelerationRate per second, when
// inertia is set. normalizedPosition is 0..1 per axis (0 the left / bottom end). Real time, so it
// scrolls while the game is paused.
class ScrollRect : public Component, public IDragHandler {
public:
    static constexpr const char* kTypeName = "ScrollRect";

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Event<glm::vec2> onValueChanged;

    static void DeclareFields(FieldSet<ScrollRect>& fields);

    void LateUpdate() override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    [[nodiscard]] glm::vec2 velocity() const { return mVelocity; }
    void SetVelocity(glm::vec2 v) { mVelocity = v; }
    void StopMovement() { mVelocity = {0.0f, 0.0f}; }
    [[nodiscard]] bool IsDragging() const { return mDragging; }
    [[nodiscard]] glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    [[nodiscard]] float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }

private:
    // Content and viewport rectangles in canvas units, as of the last layout.
    [[nodiscard]] bool Rects(UiRect& contentRect, UiRect& viewRect) const;
    // Moves the content by delta canvas units, kept within bounds; true when it moved.
    bool MoveBy(glm::vec2 delta);

    glm::vec2 mVelocity{0.0f};
    bool mDragging = false;
};

} // namespace engine
