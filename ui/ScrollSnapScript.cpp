/*
 * Turns a scroll view's free position into pages. Awake spreads the page positions evenly over 0
 * to 1, and the drag handlers or the scroll calls then choose a target among them. Update eases
 * the view towards that target and works out the current page from where the view really is, so
 * page changes are reported in the same way for drags, eases and jumps.
 */
#include "ui/ScrollSnapScript.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

void ScrollSnapScript::DeclareFields(engine::FieldSet<ScrollSnapScript>& fields) {
    fields.Add("screens", &ScrollSnapScript::screens)
        .Add("snapSpeed", &ScrollSnapScript::snapSpeed)
        .Add("inertiaCutoffMagnitude", &ScrollSnapScript::inertiaCutoffMagnitude)
        .Add("snapInH", &ScrollSnapScript::snapInH)
        .Add("snapInV", &ScrollSnapScript::snapInV);
}

void ScrollSnapScript::Awake() {
    // One screen would make the step below divide by zero.
    if (screens < 2) {
        engine::LogError("ScrollSnapScript on " + GetGameObject().Name() + ": field \"screens\" is " + std::to_string(screens) +
                         ", taken as 2");
        screens = 2;
    }
    scroll.Reset(GetComponent<engine::ScrollRect>());
    if (engine::ScrollRect* s = scroll.Get()) s->inertia = true;
    // Five screens give a step of 0.25 and the points 0, 0.25, 0.5, 0.75 and 1.
    stepSize = 1.0f / static_cast<float>(screens - 1);
    points.resize(static_cast<size_t>(screens));
    for (int i = 0; i < screens; ++i) points[static_cast<size_t>(i)] = static_cast<float>(i) * stepSize;
}

int ScrollSnapScript::ClampPage(int page) const { return std::clamp(page, 0, screens - 1); }

int ScrollSnapScript::FindNearest(float position) const {
    int nearest = 0;
    float best = 1e9f;
    for (size_t i = 0; i < points.size(); ++i) {
        const float d = std::abs(points[i] - position);
        // The strict comparison gives a tie to the lower page: with a step of 0.25, position 0.125
        // is page 0.
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void ScrollSnapScript::Update() {
    engine::ScrollRect* s = scroll.Get();
    if (s == nullptr) return;
    if (LerpH) {
        const float now = s->horizontalNormalizedPosition();
        // The cap at 1 stops a long frame from overshooting. At speed 10 a frame of 0.02 s covers
        // 0.2 of the distance left.
        const float t = std::min(1.0f, snapSpeed * GetTime().deltaTime());
        const float next = now + (targetH - now) * t;
        s->SetHorizontalNormalizedPosition(next);
        // Each step covers only a share of the distance, so the last bit is closed by a jump that
        // ends the ease.
        if (std::abs(next - targetH) < 0.001f) {
            s->SetHorizontalNormalizedPosition(targetH);
            LerpH = false;
        }
    }
    const int page = FindNearest(s->horizontalNormalizedPosition());
    if (page != selectedPage) {
        selectedPage = page;
        OnPageChanged.Raise(page);
    }
}

void ScrollSnapScript::OnDrag(engine::PointerEventData&) {
    // Only the first drag event after a release or a ScrollToPage records the starting page, which
    // OnEndDrag compares with.
    if (dragInit) {
        if (const engine::ScrollRect* s = scroll.Get()) dragStartNearest = FindNearest(s->horizontalNormalizedPosition());
        dragInit = false;
    }
    LerpH = false;
    LerpV = false;
}

void ScrollSnapScript::OnEndDrag(engine::PointerEventData&) {
    engine::ScrollRect* s = scroll.Get();
    if (s == nullptr) return;
    const float position = s->horizontalNormalizedPosition();
    int page = FindNearest(position);
    const glm::vec2 velocity = s->velocity();
    // A flick counts only if the drag is still nearest to its starting page. Squared lengths are
    // compared, so no root is needed: at cutoff 800, a speed of 900 passes.
    if (page == dragStartNearest && glm::dot(velocity, velocity) > inertiaCutoffMagnitude * inertiaCutoffMagnitude) {
        if (velocity.x < 0.0f) {
            page = ClampPage(dragStartNearest + 1);
        } else if (velocity.x > 1.0f) {
            page = ClampPage(dragStartNearest - 1);
        }
    }
    if (s->horizontal && snapInH && position > 0.0f && position < 1.0f) {
        targetH = points[static_cast<size_t>(page)];
        LerpH = true;
    }
    if (s->vertical && snapInV) {
        const float vertical = s->normalizedPosition().y;
        if (vertical > 0.0f && vertical < 1.0f) {
            targetH = points[static_cast<size_t>(page)];
            LerpH = true;
        }
    }
    dragInit = true;
    // Raised with the chosen page even when no ease was started, for example at either end of the
    // view.
    OnDragEnd.Raise(page);
}

void ScrollSnapScript::ScrollToPage(int page) {
    targetH = points[static_cast<size_t>(ClampPage(page))];
    LerpH = true;
    dragInit = true;
}

// Jumps without easing; OnPageChanged follows from the next Update if the nearest page differs.
void ScrollSnapScript::SelectPage(int page) {
    targetH = points[static_cast<size_t>(ClampPage(page))];
    if (engine::ScrollRect* s = scroll.Get()) s->SetHorizontalNormalizedPosition(targetH);
}

void ScrollSnapScript::ScrollNext() {
    // selectedPage moves only in Update, so two calls in one frame from page 1 both aim at page 2.
    if (!IsInLastPage()) ScrollToPage(selectedPage + 1);
}

void ScrollSnapScript::ScrollPrev() {
    if (!IsInFirstPage()) ScrollToPage(selectedPage - 1);
}
