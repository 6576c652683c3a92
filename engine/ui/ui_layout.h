#pragma once
// The layout pass: places every RectTransform under the active canvases for a
// window size and lists the graphics to draw, in painter's order (canvases by
// sort order, then hierarchy order, parents under their children). The same
// list, read backwards, is the front-to-back order of hit tests.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/handle.h"
#include "engine/ui/ui_rect.h"

namespace eng {

class World;
class Object;
class Canvas;
class Graphic;
class Button;
class RectTransform;

struct UiDrawEntry {
    Graphic* graphic = nullptr;  // valid until the end of the frame it was listed in
    Handle<Graphic> handle;      // for readers that may come later
    UiAffine toScreen;         // the graphic's rectangle units to window pixels
    UiRect rect;               // its rectangle, relative to the pivot
    float alpha = 1.0f;        // the product of the CanvasGroups above
    bool blocksRaycasts = true;
    float canvasScale = 1.0f;  // window pixels per canvas unit of its canvas
    const Button* button = nullptr; // a button on the same object (its pressed and disabled tints)
};

class UiLayout {
public:
    // Lays out and lists. Entries point at live components until the next
    // change of the scene, so use them at once.
    void Run(World& world, glm::vec2 windowSize, std::vector<UiDrawEntry>& out);

    // The root canvases in drawing order, as of the last Run.
    const std::vector<Canvas*>& canvases() const { return sorted_; }

private:
    struct Chain; // what a child inherits from its parent (ui_layout.cpp)
    void CollectCanvases(World& world);
    void Visit(Object& o, const Chain& parent, std::vector<UiDrawEntry>& out);
    // Groups, graphics and children, once the object itself is placed.
    void VisitRest(Object& o, Chain& me, const Button* button, RectTransform* rect, std::vector<UiDrawEntry>& out);
    // RectTransform's results are private to it; this is their one writer.
    static void Store(RectTransform& rt, const UiRect& rect, const UiAffine& toScreen, float canvasScale);

    std::vector<Handle<Canvas>> roots_;
    std::vector<Canvas*> sorted_;
    uint64_t seenChanges_ = 0;
};

} // namespace eng
