#pragma once
// The world's picture, once a frame (the Render phase, after the cameras):
// flattens the scene into a FrameData and hands it to the Renderer.
//   - draw items of the MeshRenderers on active objects, enabled; world
//     matrices are cached and recomputed only when a transform's change
//     stamp moves;
//   - world-space TextMeshes as textured quads;
//   - the view of the world's CameraBrain (its default view without one);
//   - the first enabled SceneEnvironment, and the vignette of the
//     highest-priority enabled PostProcessVolume;
//   - the interface's quads from the UiSystem in world.services, if any.
//
// The drawable size is the framebuffer's pixels, told by the host each frame
// (SetDrawableSize) or asked through a callback; the default is the input's
// screen size. Meshes and text textures it made are released when it goes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/render/frame_data.h"
#include "engine/render/renderer.h"

namespace eng {

struct MeshAsset;
class MeshRenderer;
class TextMesh;
class TextRasterizer;

class RenderSystem : public Subsystem {
public:
    // Joins the world's subsystems and services; leaves them when destroyed,
    // so it must go before its world does. The renderer must outlive it.
    RenderSystem(World& world, Renderer& renderer);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The world's render system, owned by the world (it goes when the world
    // destroys all its objects). Makes the world's CameraBrain too if there is
    // none. Answers the one already installed, if any. Careful: the renderer
    // must outlive the world, since the system hands its meshes back on the way out.
    static RenderSystem* Install(World& world, Renderer& renderer);
    static RenderSystem* Find(World& world);

    void SetDrawableSize(glm::ivec2 size) { drawableSize_ = size; }
    // Asked every frame before drawing; wins over SetDrawableSize.
    void SetDrawableSizeCallback(std::function<glm::ivec2()> callback) { sizeCallback_ = std::move(callback); }
    glm::ivec2 DrawableSize() const;

    // Text for TextMeshes; null: the default font, opened on first use.
    void SetTextRasterizer(TextRasterizer* text) { text_ = text; }

    void Render() override;
    void SceneUnloaded() override;

    // Builds this frame's FrameData without drawing it (Render does both).
    const FrameData& BuildFrame();
    const FrameData& LastFrame() const { return frame_; }
    const RenderStats& LastFrameStats() const { return renderer_.Stats(); }
    bool LastRenderOk() const { return lastOk_; }

    // The last drawn frame as a PNG, alpha forced opaque. False when there is
    // no frame yet or the file cannot be written.
    bool Screenshot(const std::string& path);

    Renderer& renderer() const { return renderer_; }

private:
    MeshId PrimitiveMesh(const std::string& name);
    MeshId AssetMesh(const std::shared_ptr<MeshAsset>& asset);
    void GatherMeshes();
    void GatherTexts();
    TextRasterizer* Text();
    void GatherEnvironment();
    void ShowCosmeticMotionInReach();

    World& world_;
    Renderer& renderer_;
    uint64_t serial_;
    FrameData frame_;
    glm::ivec2 drawableSize_{0, 0};
    glm::ivec2 lastDrawn_{0, 0};
    std::function<glm::ivec2()> sizeCallback_;
    bool lastOk_ = true;

    std::unordered_map<std::string, MeshId> primitives_;
    std::unordered_map<const MeshAsset*, std::pair<std::weak_ptr<const MeshAsset>, MeshId>> assets_;
    std::vector<std::string> unknownMeshes_; // named once in the log

    TextRasterizer* text_ = nullptr;
    std::unique_ptr<TextRasterizer> ownText_;
    bool textFailed_ = false;
    struct TextEntry {
        Handle<TextMesh> owner;
        std::string text;
        int pixels = 0;
        int alignment = 0;
        TextureId texture = 0;
        glm::vec2 size{0.0f}; // pixels of the picture
    };
    std::unordered_map<uint32_t, TextEntry> texts_; // by the TextMesh's slot index
};

} // namespace eng
