#pragma once

#include <glm/vec2.hpp>

namespace engine {

class GameObject;

// One pointer's state as the event system hands it to handlers. Positions are screen pixels,
// bottom-left origin.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};
    // Moved past the drag threshold since it went down: no click follows.
    bool dragging = false;
    bool eligibleForClick = false;
    GameObject* pointerPress = nullptr;
};

// What an interface component answers to. The event system sends each event to the first
// component with the matching handler on the hit object or its nearest parent that has one.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

// Begin, drag and end of a drag, all to the same handler.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData& data) = 0;
    virtual void OnEndDrag(PointerEventData&) {}
};

} // namespace engine
