#pragma once
// Tweens of interface widgets, each tied to the widget's object: destroying
// the object ends them quietly. Start values are read when a tween starts.
#include <glm/vec2.hpp>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace eng {

class Graphic;
class Image;
class CanvasGroup;
class RectTransform;

// Colour alpha of an image or a text.
TweenHandle TweenFade(Graphic& g, float alpha, float duration);
// A whole panel at once.
TweenHandle TweenFade(CanvasGroup& g, float alpha, float duration);
TweenHandle TweenColor(Graphic& g, const Color& to, float duration);
// Every step is clamped into 0..1, as any write of a fill amount is.
TweenHandle TweenFillAmount(Image& image, float to, float duration);
TweenHandle TweenAnchorPos(RectTransform& rt, glm::vec2 to, float duration);
TweenHandle TweenAnchorPosX(RectTransform& rt, float to, float duration);
TweenHandle TweenAnchorPosY(RectTransform& rt, float to, float duration);
TweenHandle TweenSizeDelta(RectTransform& rt, glm::vec2 to, float duration);

} // namespace eng
