/*
 * Declares a component that keeps a scroll view on evenly spaced pages and tells listeners about
 * page changes and finished drags. Other code moves it by page number, while dragging reaches it
 * through the pointer handlers.
 */
#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandlers.h"

#include <vector>

namespace engine {
class ScrollRect;
}

// Page snapping for a horizontal scroll view: after a drag the view eases to the nearest page, or
// to the next one after a quick flick.
class ScrollSnapScript : public engine::Component, public engine::IDragHandler {
public:
    static constexpr const char* kTypeName = "ScrollSnapScript";

    // Normalized scroll position of each page, built in Awake; the scroll calls index it, so they
    // must come after Awake.
    std::vector<float> points;
    int screens = 2;
    // Share of the remaining distance covered per second of frame time, capped at the whole
    // distance in a frame.
    float snapSpeed = 10.0f;
    float inertiaCutoffMagnitude = 800.0f;
    float stepSize = 1.0f;
    engine::Ref<engine::ScrollRect> scroll;
    bool LerpH = false;
    float targetH = 0.0f;
    bool snapInH = true;
    bool LerpV = false;
    bool snapInV = false;
    bool dragInit = true;
    int dragStartNearest = 0;
    // The page nearest to the view as of the last Update, not the page being eased to.
    int selectedPage = 0;
    engine::Event<int> OnPageChanged;
    engine::Event<int> OnDragEnd;

    static void DeclareFields(engine::FieldSet<ScrollSnapScript>& fields);

    void Awake() override;
    void Update() override;
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    void ScrollToPage(int page);
    void SelectPage(int page);
    void ScrollNext();
    void ScrollPrev();
    [[nodiscard]] bool IsInFirstPage() const { return selectedPage <= 0; }
    [[nodiscard]] bool IsInLastPage() const { return selectedPage >= screens - 1; }
    [[nodiscard]] int FindNearest(float position) const;

private:
    [[nodiscard]] int ClampPage(int page) const;
};
