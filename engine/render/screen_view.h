#pragma once
// What a player sees of a world in one frame: the things the live camera
// shows and the interface as drawn. Nothing else: no hidden object, no
// inactive widget, no text that is not drawn, nothing behind the camera or
// outside the frame. A bot that reads only this plays fair; checks of what
// the screen shows read the same.
//
// It is worked out from the same camera view and layout the renderer uses
// (the camera brain's view, the interface's draw list), so it needs no GL
// and reads the same headless as in a window.
//
// Screen positions are window pixels with the origin at the bottom-left
// corner, Y up, as the pointer's are.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/frame_data.h"
#include "engine/render/screen_view_cells.h"

namespace eng {

class Object;
class World;

struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 center() const { return (min + max) * 0.5f; }
    glm::vec2 size() const { return max - min; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

// One drawn mesh in the frame. A thing is told by its look: its name, its
// colour, and the name and tag of what it belongs to (the nearest object up
// its hierarchy that carries a tag, itself included).
//
// Careful: the names are views of the objects' own names, good until the
// scene changes (the end of the frame); keep a copy to hold one longer.
struct SeenObject {
    uint64_t id = 0;          // the same drawn object keeps its id from frame to frame
    std::string_view name;
    int layer = 0;
    glm::vec4 color{1.0f};
    std::string_view thing;   // the name of what it belongs to (its own name when nothing above is tagged)
    std::string_view thingTag; // that object's tag ("Untagged" when none)
    uint64_t thingId = 0;
    std::string_view parent;  // its parent's and grandparent's names and ids ("" and 0 when none)
    uint64_t parentId = 0;
    std::string_view grandparent;
    uint64_t grandparentId = 0;
    ScreenRect screen;        // the drawn box's corners as projected, cut at the frame
    float depth = 0.0f;       // distance of its centre ahead of the camera
    // The drawn box in the world, as the eye judges it from perspective:
    // the centre and its three half-axes.
    glm::vec3 center{0.0f};
    glm::vec3 halfAxes[3]{};
};

// One drawn interface graphic.
struct SeenWidget {
    std::string name;
    std::string parent;       // the names of its parent and grandparent ("" when none)
    std::string grandparent;
    bool isText = false;
    std::string text;         // what a text shows
    std::string sprite;       // the sprite an image shows ("" for a plain rectangle)
    glm::vec4 color{1.0f};    // alpha includes the canvas groups above
    float fill = 1.0f;        // the fill amount of a filled image
    ScreenRect screen;
    bool tappable = false;    // part of an interactable button (on its object or above it)
    // Texts: whether the text as rasterised fits its rectangle (what does not
    // is cut at the rectangle's edges when drawn), and the two sizes in
    // framebuffer pixels.
    bool fits = true;
    glm::vec2 textSize{0.0f};
    glm::vec2 boxSize{0.0f};
};

// A drawn mesh's box in the world as SeeScreen last worked it out, kept
// while the mesh and its transform's change stamp stand still (most of a
// level does, frame after frame), and the thing it belongs to, kept while
// no tag and no parent link anywhere changed.
struct SeenBoxMemo {
    const void* renderer = nullptr;
    const void* transform = nullptr; // the renderer's, good while the list keeps the renderer
    uint64_t object = 0;
    uint64_t stamp = 0;
    const void* asset = nullptr;
    std::string mesh;
    const void* bounds = nullptr; // the mesh's extent as measured (kept with the mesh's own measures)
    bool valid = false; // the mesh has an extent
    glm::vec3 center{0.0f};
    glm::vec3 halfAxes[3]{};
    float radius = 0.0f;
    int cell = -1;           // the cell it is filed under while it stands still (-1: none)
    uint32_t stillLooks = 0; // whole looks in a row it has not moved
    const Object* thing = nullptr;
    uint64_t thingTags = 0;  // Object::TagChanges and HierarchyStamp when `thing` was found
    uint64_t thingLinks = 0;
};

// What a view kept from frame to frame remembers of the world's drawn
// meshes, one box a mesh in the order the world lists them, to spare the
// next frame what did not change.
struct SeenMemory {
    const void* list = nullptr;   // the world's mesh list these boxes are of
    uint64_t version = 0;         // its version when they were last matched
    std::vector<SeenBoxMemo> boxes;
    SeenCells cells;
    std::vector<uint64_t> maybeSeen; // one bit a box: to be tested this frame
    std::vector<std::pair<float, uint32_t>> byDepth; // the objects' depths and places, to sort
    std::vector<SeenObject> sorted;
    // The boxes of one thing tag, for views of that thing alone, and the
    // stamps they were listed at.
    std::string onlyTag;
    std::vector<uint32_t> onlyBoxes;
    uint64_t onlyVersion = 0;
    uint64_t onlyTags = 0;
    uint64_t onlyLinks = 0;
};

struct ScreenView {
    glm::ivec2 size{0};       // window pixels
    CameraView camera;
    std::vector<SeenObject> objects;  // nearest first
    std::vector<SeenWidget> widgets;  // back to front, as drawn
    glm::mat4 viewProjection{1.0f};   // the camera's, for the window's aspect (SeeScreen sets it)
    // SeeScreen's own; a view kept from frame to frame spares it the
    // unchanged boxes and the cells the camera does not show.
    SeenMemory memory;
    // Whether SeeScreen measures each text against its box (fits, textSize,
    // boxSize); a reader that never asks whether a text fits spares it.
    bool measureTexts = true;
    // How far from the camera the reader takes in the drawn objects, in
    // world units (0: as far as anything is drawn). Whatever lies wholly
    // farther is left out of `objects`, as an eye on the ground just ahead
    // leaves the horizon; the interface is seen whole either way, and the
    // look-only motion a drawn frame would show is brought up to date as far
    // as the frame reaches.
    float attention = 0.0f;

    // Window pixel and depth ahead of the camera of a world point; depth <= 0
    // for a point behind the camera.
    glm::vec3 Project(const glm::vec3& world) const;
    // The first object drawn that the ray from the camera through a window
    // pixel meets, and where; null when it meets none.
    const SeenObject* Pick(glm::vec2 pixel, glm::vec3* at = nullptr) const;
    // The front-most shown widget under a window pixel.
    const SeenWidget* WidgetAt(glm::vec2 pixel) const;
    // The first shown widget with this name (and, when given, this parent).
    const SeenWidget* Widget(const std::string& name, const std::string& parent = {}) const;
    // The first shown text widget showing exactly this text.
    const SeenWidget* Text(const std::string& text) const;
};

// Builds the view of this frame's picture: the live camera's view, the mesh
// renderers drawn, the interface as the frame's render phase laid it out
// (UiSystem::Render, drawn or not). drawableSize: the framebuffer's pixels,
// which texts are measured in (the window's when 0). onlyThingTag: when not
// empty, only the drawn objects that belong to a thing of that tag are
// worked out (a reader following one thing between its looks at the whole
// frame; those objects are the same as in a whole view); the interface is
// seen whole either way.
void SeeScreen(World& world, glm::ivec2 windowSize, ScreenView& out, glm::ivec2 drawableSize = {0, 0},
               std::string_view onlyThingTag = {});
// The same view worked out from nothing kept: every mesh's box measured and
// tested against the frame. What SeeScreen must come out as, however much
// it spared.
void SeeScreenWhole(World& world, glm::ivec2 windowSize, ScreenView& out, glm::ivec2 drawableSize = {0, 0},
                    std::string_view onlyThingTag = {});

} // namespace eng
