/*
 * Runs the interface's share of each frame and owns the state that outlives a layout. BeginFrame
 * fills draw_, hit-tests the pointer against it and turns presses into clicks; Render and
 * BuildQuads lay out again into the same list, so references to its entries do not last. The held
 * button and the selection are handles because their objects may go away between frames. Textures
 * can be prepared before a renderer exists and are handed to the first one set.
 */
#include "engine/ui/ui_system.h"

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_textures.h"

namespace eng {

UiSystem::UiSystem(World& world) : world_(world) {
    world_.AddSubsystem(this);
    world_.services.Set<UiSystem>(this);
}

UiSystem::~UiSystem() {
    // Another UiSystem may have taken the service slot since; its entry must stay.
    if (world_.services.Get<UiSystem>() == this) world_.services.Set<UiSystem>(nullptr);
    world_.RemoveSubsystem(this);
}

UiSystem* UiSystem::Find(World& world) { return world.services.Get<UiSystem>(); }

void UiSystem::SetRenderer(Renderer* renderer, TextRasterizer* text) {
    // Adopting keeps the rasterizer given at preparation, so text is not used on this path.
    if (renderer && textures_ && textures_->preparing() && !renderer_) {
        textures_->Adopt(*renderer);
        renderer_ = renderer;
        return;
    }
    // Destroyed first, because the cache calls its old renderer to free textures.
    textures_.reset();
    renderer_ = renderer;
    if (renderer_) textures_ = std::make_unique<UiTextures>(*renderer_, text);
}

void UiSystem::PrepareTextures(glm::ivec2 drawableSize, glm::vec2 windowSize, TextRasterizer* text) {
    if (renderer_) return;
    if (!textures_) textures_ = std::make_unique<UiTextures>(text);
    // The quads are discarded; building them is what fills the cache.
    std::vector<UiQuad> unused;
    BuildQuads(unused, drawableSize, windowSize);
}

glm::vec2 UiSystem::WindowSize(glm::vec2 fallback) const {
    const glm::ivec2 s = world_.input.screenSize;
    return (s.x > 0 && s.y > 0) ? glm::vec2(s) : fallback;
}

void UiSystem::Layout(glm::vec2 windowSize) { layout_.Run(world_, windowSize, draw_); }

void UiSystem::Render() { Layout(WindowSize(glm::vec2(540, 960))); }

Object* UiSystem::Raycast(glm::vec2 p) const {
    for (auto it = draw_.rbegin(); it != draw_.rend(); ++it) {
        Graphic* g = it->handle.Get();
        if (!g || !it->blocksRaycasts || !g->raycastTarget) continue;
        glm::vec2 local;
        if (it->toScreen.Inverse(p, local) && it->rect.Contains(local)) return &g->object();
    }
    return nullptr;
}

Button* UiSystem::ButtonAt(Object* hit) {
    for (Object* o = hit; o; o = o->parent())
        for (Button* b : o->GetComponents<Button>())
            if (b->enabled()) return b;
    return nullptr;
}

void UiSystem::BeginFrame() {
    const InputState& in = world_.input;
    Layout(WindowSize(glm::vec2(540, 960)));
    Object* hit = Raycast(in.pointerPosition);
    pointerOverUi_ = hit != nullptr;
    Button* over = ButtonAt(hit);

    // Press comes before release, so a tap that starts and ends within one frame still clicks.
    if (in.pointerDown) {
        if (Button* old = pressed_.Get()) old->pressed_ = false;
        pressed_ = (over && over->IsInteractable()) ? Handle<Button>(over) : Handle<Button>();
        // Pressing anything but a button clears the selection, as tapping
        // beside a focused control does.
        SetSelected(pressed_ ? &pressed_->object() : nullptr);
    }
    Button* clicked = nullptr;
    if (in.pointerUp) {
        if (Button* b = pressed_.Get()) {
            b->pressed_ = false;
            if (b == over && b->IsInteractable()) clicked = b;
        }
        pressed_ = {};
    }
    // Dragging off the button lifts its pressed look but keeps the press, so coming back and
    // releasing still clicks.
    if (Button* b = pressed_.Get()) b->pressed_ = in.pointerHeld && b == over;

    // Last: a click may change anything, this system's own state included.
    if (clicked) clicked->Click();
}

void UiSystem::SceneUnloaded() {
    pressed_ = {};
    selected_ = {};
    pointerOverUi_ = false;
    draw_.clear();
    if (textures_) textures_->Sweep();
}

} // namespace eng
