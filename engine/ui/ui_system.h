#pragma once
// The interface's part of the frame. At the start of each frame it lays out
// every canvas for the window, hit-tests the pointer front to back against
// raycast-target graphics, turns presses and releases into button clicks and
// keeps the selected object. When asked, it flattens the canvases into the
// frame's 2D quads in painter's order.
//
// Works without a renderer: layout, hits, clicks and selection are the same;
// only textures (sprites, texts) need one.
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/render/frame_data.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_textures.h"

namespace eng {

class Button;
class Renderer;
class Text;
class TextRasterizer;
class UiTextures;

class UiSystem : public Subsystem {
public:
    // Joins the world's subsystems and services and leaves them when
    // destroyed. Made by the world (World::AddSystem) it goes with the world.
    explicit UiSystem(World& world);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem* Find(World& world);

    // The renderer that textures go to (it must outlive this system or be
    // detached with nullptr first). text null: the default font, opened on
    // the first text drawn.
    // A renderer given after PrepareTextures takes the prepared pictures.
    void SetRenderer(Renderer* renderer, TextRasterizer* text = nullptr);
    // Without a renderer yet: lays out and makes the pictures the interface
    // would draw at these sizes (texts rasterised, texture levels made), to
    // be uploaded once a renderer is set. CPU work only, for a thread other
    // than the GL context's while the window is being made; a picture whose
    // text or size has changed by then is simply made again.
    void PrepareTextures(glm::ivec2 drawableSize, glm::vec2 windowSize, TextRasterizer* text = nullptr);

    void BeginFrame() override;
    // Lays out for the frame's picture, drawn or not: a headless frame ends
    // with the same layout a drawn one does, so whatever reads the interface
    // after the frame (a bot, a check) finds what a window would show, and a
    // run reads the same with or without such a reader.
    void Render() override;
    void SceneUnloaded() override;

    // Lays out for a window size (BeginFrame and BuildQuads do it themselves).
    void Layout(glm::vec2 windowSize);
    // The object of the front-most raycast-target graphic under a window
    // point, as last laid out; null when the point is over no interface.
    Object* Raycast(glm::vec2 windowPixel) const;
    // The nearest enabled button at or above an object, if any.
    static Button* ButtonAt(Object* hit);

    // Whether the pointer was over a raycast target at the start of this frame.
    bool PointerOverUi() const { return pointerOverUi_; }
    Handle<Object> selected() const { return selected_; }
    void SetSelected(Object* o) { selected_ = Handle<Object>(o); }
    void SetSelected(Handle<Object> o) { selected_ = o; }

    // Appends the canvases' quads in framebuffer pixels of drawableSize. The
    // window size defaults to the input's screen size (positions of the
    // pointer and of the layout are window pixels; high-density screens have
    // more framebuffer pixels than window pixels).
    void BuildQuads(std::vector<UiQuad>& out, glm::ivec2 drawableSize);
    void BuildQuads(std::vector<UiQuad>& out, glm::ivec2 drawableSize, glm::vec2 windowSize);

    // How a text of the last layout draws at a framebuffer size: the size of
    // its picture (lines as rasterised, before the cut at its rectangle) and
    // of its rectangle, both in framebuffer pixels. False when it draws
    // nothing (empty, no font, no room to wrap in). Shares the drawing's
    // cached picture, so asking costs nothing once the text was drawn.
    bool TextExtent(const UiDrawEntry& e, glm::ivec2 drawableSize, glm::vec2& picture, glm::vec2& box);

    // The graphics of the last layout, back to front.
    const std::vector<UiDrawEntry>& drawList() const { return draw_; }
    const UiTextures* textures() const { return textures_.get(); }

private:
    glm::vec2 WindowSize(glm::vec2 fallback) const;
    void AppendImage(const UiDrawEntry& e, const UiAffine& toPixels, float pixelsPerUnit, std::vector<UiQuad>& out);
    void AppendText(const UiDrawEntry& e, const UiAffine& toPixels, float pixelsPerUnit, std::vector<UiQuad>& out);
    TextPicture TextPictureOf(const Text& t, const UiRect& r, float pixelsPerUnit);

    World& world_;
    UiLayout layout_;
    std::vector<UiDrawEntry> draw_;
    Renderer* renderer_ = nullptr;
    std::unique_ptr<UiTextures> textures_;
    Handle<Object> selected_;
    Handle<Button> pressed_;
    bool pointerOverUi_ = false;
};

} // namespace eng
