#pragma once
// Anchored layout of an interface object inside its parent's rectangle.
//
// The anchors are fractions of the parent's rectangle (0,0 its bottom-left
// corner, 1,1 its top-right). With both anchors at one point the rectangle
// has size sizeDelta; with the anchors apart it stretches with the parent and
// sizeDelta is added to the anchors' span. anchoredPosition is where the pivot
// sits relative to the anchors' reference point (the anchors' rectangle read
// at the pivot). Units are canvas units; Y is up.
//
// The object's Transform supplies local rotation and scale about the pivot.
// Its local position is kept equal to the pivot's place in the parent (both
// measured from the parent's pivot), and the canvas transform maps canvas
// units to window pixels, so world positions of interface objects are window
// pixels. Moving the Transform (a world-space tween) moves anchoredPosition
// with it at the next layout; writing anchoredPosition wins when both changed.
#include <cstddef>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/ui/ui_rect.h"

namespace eng {

class Button;
class CanvasGroup;
class Graphic;

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    void SetAnchoredPositionX(float x) { anchoredPosition.x = x; }
    void SetAnchoredPositionY(float y) { anchoredPosition.y = y; }
    // Both anchors at once (corner, edge or stretch presets).
    void SetAnchors(glm::vec2 min, glm::vec2 max) { anchorMin = min; anchorMax = max; }

    // --- results of the last layout pass (UiSystem::Layout) ---
    // The rectangle in its own units, relative to the pivot.
    UiRect rect() const { return rect_; }
    // Axis-aligned bounds in canvas units (origin at the canvas's bottom-left
    // corner) and in window pixels (origin bottom-left, Y up).
    UiRect canvasRect() const { return canvasRect_; }
    UiRect screenRect() const { return screenRect_; }
    // Own units to window pixels, rotations and scales of every ancestor included.
    const UiAffine& localToScreen() const { return toScreen_; }
    bool laidOut() const { return laidOut_; }
    // Whether a window point falls inside the rectangle, as last laid out.
    bool ContainsScreenPoint(glm::vec2 windowPixel) const;

private:
    friend class UiLayout;
    UiRect rect_;
    UiRect canvasRect_;
    UiRect screenRect_;
    UiAffine toScreen_;
    bool laidOut_ = false;
    // What the last layout read and wrote, to tell who moved since.
    bool synced_ = false;
    glm::vec2 syncedAnchored_{0.0f};
    glm::vec2 syncedLocal_{0.0f};
    // The placement last worked out and what it was worked out from, so an
    // interface at rest is placed from a comparison rather than anew. Compared
    // bit for bit: the same bits in give the same bits out.
    struct PlaceInputs {
        glm::mat4 parentToScreen{1.0f};
        glm::vec2 place{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        float pressing = 0.0f; // 1 while a press scales it by pressedScale
        float pressedScale = 0.0f;
    };
    PlaceInputs placedFrom_;
    glm::mat4 placed_{1.0f};
    bool placedValid_ = false;
    float storedScale_ = 0.0f;
    // The layout's part of its object's components, found again whenever the
    // object gains one (they are never taken off a living object).
    size_t componentsSeen_ = 0;
    const Button* button_ = nullptr;
    std::vector<const CanvasGroup*> groups_;
    std::vector<Graphic*> graphics_;
};

} // namespace eng
