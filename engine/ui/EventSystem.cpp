/*
 * Turns the state of one touch into down, drag, up and click calls on interface components.
 * Process runs the press: Began raycasts once and fixes the handlers, later phases reuse them, and
 * every normal or cancelled ending goes through Release. OnDisable instead drops the press without
 * telling the handlers.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

#include <glm/geometric.hpp>

namespace engine {

namespace {

// The first component of type H on object or its nearest parent that has one.
template <class H>
Component* FindHandler(GameObject* object) {
    for (GameObject* o = object; o != nullptr;) {
        for (const auto& component : o->Components()) {
            // A disabled component is passed over and the search goes on upwards, so a parent's
            // handler can take the event. A null object, as when a raycast hits nothing, gives
            // null.
            if (component->Enabled() && dynamic_cast<H*>(component.get()) != nullptr) return component.get();
        }
        Transform* parent = o->GetTransform().Parent();
        o = parent != nullptr ? &parent->GetGameObject() : nullptr;
    }
    return nullptr;
}

} // namespace

void EventSystem::OnEnable() {
    mSystem = GetWorld().Service<UiSystem>();
    if (mSystem != nullptr) mSystem->Register(*this);
}

void EventSystem::OnDisable() {
    // The switch going off drops a press under way: nothing reacts to its release.
    mPressed = false;
    mData.dragging = false;
    mDown.Reset();
    mClick.Reset();
    mDrag.Reset();
}

// Unregistering waits for destruction, not for disabling, so Current can still return a disabled
// event system.
void EventSystem::OnDestroy() {
    if (mSystem != nullptr) mSystem->Unregister(*this);
    mSystem = nullptr;
}

EventSystem* EventSystem::Current(const World& world) {
    const UiSystem* ui = world.Service<UiSystem>();
    return ui != nullptr ? ui->CurrentEventSystem() : nullptr;
}

void EventSystem::Process(const Input& input, UiSystem& ui) {
    const Touch* touch = input.FindTouch(Input::kMouseFinger);
    if (touch == nullptr) {
        // The touch vanished without an Ended phase, so the press is closed as cancelled and
        // cannot click.
        if (mPressed) Release(true, ui);
        return;
    }
    mData.pointerId = touch->FingerId;
    mData.delta = touch->Position - mData.position;
    mData.position = touch->Position;
    switch (touch->Phase) {
    case TouchPhase::Began: {
        if (mPressed) Release(true, ui);
        mPressed = true;
        mData.pressPosition = touch->Position;
        // The stored position belongs to an earlier touch, so the difference would be a false
        // jump.
        mData.delta = {0.0f, 0.0f};
        mData.dragging = false;
        mData.eligibleForClick = true;
        GameObject* hit = ui.Raycast(touch->Position);
        mData.pointerPress = hit;
        // Each search is separate, so one press can have its click handler on a child and its drag
        // handler on a parent.
        mDown.Reset(FindHandler<IPointerDownHandler>(hit));
        mClick.Reset(FindHandler<IPointerClickHandler>(hit));
        mDrag.Reset(FindHandler<IDragHandler>(hit));
        if (auto* handler = dynamic_cast<IPointerDownHandler*>(mDown.Get())) handler->OnPointerDown(mData);
        break;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        if (!mPressed) break;
        // Measured from the press point, and strictly greater: with a threshold of 10, a move of
        // (6, 8) has length 10 and can still click, while (6, 9) starts a drag. The click is lost
        // even if nothing handles the drag.
        if (!mData.dragging && glm::length(touch->Position - mData.pressPosition) > static_cast<float>(pixelDragThreshold)) {
            mData.dragging = true;
            mData.eligibleForClick = false;
            if (auto* handler = dynamic_cast<IDragHandler*>(mDrag.Get())) handler->OnBeginDrag(mData);
        }
        if (mData.dragging && touch->Phase == TouchPhase::Moved) {
            if (auto* handler = dynamic_cast<IDragHandler*>(mDrag.Get())) handler->OnDrag(mData);
        }
        break;
    case TouchPhase::Ended: Release(false, ui); break;
    case TouchPhase::Canceled: Release(true, ui); break;
    }
}

void EventSystem::Release(bool canceled, UiSystem& ui) {
    if (!mPressed) return;
    // Cleared before the handlers run, so IsPointerDown is already false inside them.
    mPressed = false;
    // The up goes to the component that took the down, wherever the pointer is now, if it handles
    // ups too.
    if (auto* handler = dynamic_cast<IPointerUpHandler*>(mDown.Get())) handler->OnPointerUp(mData);
    if (mData.dragging) {
        if (auto* handler = dynamic_cast<IDragHandler*>(mDrag.Get())) handler->OnEndDrag(mData);
    } else if (!canceled && mData.eligibleForClick) {
        // A click needs the release over the same handler that was pressed.
        Component* click = mClick.Get();
        if (click != nullptr && FindHandler<IPointerClickHandler>(ui.Raycast(mData.position)) == click) {
            if (auto* handler = dynamic_cast<IPointerClickHandler*>(click)) handler->OnPointerClick(mData);
        }
    }
    mData.dragging = false;
    mData.eligibleForClick = false;
    mData.pointerPress = nullptr;
    mDown.Reset();
    mClick.Reset();
    mDrag.Reset();
}

} // namespace engine
