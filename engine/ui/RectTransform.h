#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// An axis-aligned rectangle: its bottom-left corner and its size.
struct UiRect {
    glm::vec2 Min{0.0f};
    glm::vec2 Size{0.0f};

    [[nodiscard]] glm::vec2 Max() const { return Min + Size; }
    [[nodiscard]] glm::vec2 Center() const { return Min + Size * 0.5f; }
    [[nodiscard]] bool Contains(glm::vec2 p) const {
        return p.x >= Min.x && p.y >= Min.y && p.x <= Min.x + Size.x && p.y <= Min.y + Size.y;
    }
};

// Where an interface object sits inside its parent's rectangle: anchors (fractions of the parent),
// a pivot (fraction of its own rectangle), an anchored position (the pivot's offset from the
// anchor point, canvas units) and a size delta (its size beyond the anchors' span). The object's
// local scale scales it and its children about the pivot. The canvas's layout pass stores the
// result here each frame; an object under a canvas without one fills its parent.
class RectTransform : public Component {
public:
    static constexpr const char* kTypeName = "RectTransform";

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    static void DeclareFields(FieldSet<RectTransform>& fields);
    void OnDestroy() override;

    // The rectangle inside a parent rectangle of parentSize, relative to the parent's bottom-left
    // corner, in the parent's units.
    [[nodiscard]] UiRect RectIn(glm::vec2 parentSize) const;
    // The pivot's position inside the parent's rectangle (bottom-left origin).
    [[nodiscard]] glm::vec2 PivotIn(glm::vec2 parentSize) const;

    // As of the last layout pass: the rectangle's size in its own units, and the rectangle on its
    // canvas (canvas units, bottom-left origin, scales applied).
    [[nodiscard]] glm::vec2 Size() const { return mLocalSize; }
    [[nodiscard]] const UiRect& CanvasRect() const { return mCanvasRect; }
    // The accumulated scale from this object's units to canvas units.
    [[nodiscard]] glm::vec2 CanvasScale() const { return mCanvasScale; }

    // Layout results, written by the canvas's layout pass.
    void SetLayout(glm::vec2 localSize, const UiRect& canvasRect, glm::vec2 canvasScale) {
        mLocalSize = localSize;
        mCanvasRect = canvasRect;
        mCanvasScale = canvasScale;
        mLaidOutPosition = anchoredPosition;
    }
    // The anchored position the last layout used: a change since then has not reached CanvasRect yet.
    [[nodiscard]] glm::vec2 LaidOutPosition() const { return mLaidOutPosition; }

private:
    glm::vec2 mLocalSize{0.0f};
    UiRect mCanvasRect;
    glm::vec2 mCanvasScale{1.0f};
    glm::vec2 mLaidOutPosition{0.0f};
};

} // namespace engine
