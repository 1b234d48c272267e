#pragma once

#include "engine/tween/TweenBuilder.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class Transform;
class TweenManager;

// Tweens of interface widgets. Each targets its widget's object (TweenManager::KillTarget with
// &object stops them) and ends, untouched, when the widget is destroyed first. Chain SetEase,
// SetUpdate (real time for window animations) and OnComplete on the result as on any tween.
class UiTweens {
public:
    static TweenBuilder Fade(TweenManager& tweens, CanvasGroup& group, float to, float seconds);
    static TweenBuilder Fade(TweenManager& tweens, Graphic& graphic, float to, float seconds);
    // Stops the group's object's tweens, sets its alpha to from, then fades it to to.
    static TweenBuilder FadeFrom(TweenManager& tweens, CanvasGroup& group, float from, float to, float seconds);
    static TweenBuilder AnchorPos(TweenManager& tweens, RectTransform& rect, glm::vec2 to, float seconds);
    static TweenBuilder AnchorPosX(TweenManager& tweens, RectTransform& rect, float to, float seconds);
    static TweenBuilder Size(TweenManager& tweens, RectTransform& rect, glm::vec2 to, float seconds);
    static TweenBuilder Scale(TweenManager& tweens, Transform& transform, glm::vec3 to, float seconds);
};

} // namespace engine
