#pragma once
// The presentation backend. A Renderer owns GPU resources addressed by plain
// ids and draws one FrameData per call; it never sees scene objects.
//
// Call order per frame: Render, optionally ReadPixels, then the window's Swap
// (the back buffer is undefined after a swap).
#include "engine/render/frame_data.h"
#include "engine/render/scene_scale.h"
#include "engine/render/texture_levels.h"

#include <glm/vec2.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct RenderStats {
    int drawCalls = 0;      // every glDraw* of the last frame, all passes
    int instances = 0;      // 3D items drawn in the camera passes
    int shadowCasters = 0;  // 3D items drawn into the shadow map
    int64_t triangles = 0;  // 3D triangles submitted, shadow map included
    int64_t shadowTriangles = 0; // of those, the shadow map's
    int uiQuads = 0;
    glm::ivec2 sceneSize{0, 0}; // what the 3D scene was drawn at (scene_scale.h)
};

struct GlesOptions {
    // 1024 over the default 40 m shadow distance is about 5 cm a texel. A
    // software rasteriser spends a sixth of a frame more on 2048; phones do not mind.
    int shadowMapSize = 1024;
    // Windows larger than this many pixels get their 3D scene drawn smaller
    // and stretched over them, the interface still at their size
    // (scene_scale.h); 0 draws every scene at the window's size.
    int64_t sceneMaxPixels = kDefaultScenePixels;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Ids are never 0 and never reused; a mesh without triangles still gets an id (and draws nothing).
    virtual MeshId CreateMesh(const MeshData& mesh) = 0;
    // A shape with coarser levels for when it is small (frame_data.h); the id
    // names the whole shape, and destroying it destroys every level. A
    // renderer that draws no levels makes the finest alone.
    virtual MeshId CreateMeshLevels(const std::vector<MeshLevel>& levels) {
        return CreateMesh(levels.empty() ? MeshData{} : levels.front().mesh);
    }
    virtual void DestroyMesh(MeshId id) = 0;
    // rgba: width * height * 4 bytes, top row first (the order PNG files and text images come in).
    virtual TextureId CreateTexture(int width, int height, const uint8_t* rgba) = 0;
    // The same texture as CreateTexture(width, height, rgba) gives, from
    // levels made beforehand of those pixels (MakeTextureLevels, which can
    // run off the renderer's thread). A renderer that keeps no such levels
    // makes it from the pixels.
    virtual TextureId CreatePreparedTexture(int width, int height, const uint8_t* rgba, const TextureLevels& prepared) {
        (void)prepared;
        return CreateTexture(width, height, rgba);
    }
    // May change the size. An unknown id is ignored.
    virtual void UpdateTexture(TextureId id, int width, int height, const uint8_t* rgba) = 0;
    virtual void DestroyTexture(TextureId id) = 0;

    // Draws the frame into the current framebuffer. Returns false (and draws
    // nothing more from then on) once the renderer has failed; Error() says why.
    virtual bool Render(const FrameData& frame, glm::ivec2 drawableSize) = 0;

    // What a first frame does not need, done once it has been presented (a
    // frame that needs it first makes it itself). Failures show in Ok().
    virtual void FinishStart() {}

    // The last rendered frame, top row first, alpha forced to 255. out is resized.
    virtual bool ReadPixels(std::vector<uint8_t>& out, int& width, int& height) = 0;

    virtual const RenderStats& Stats() const = 0;
    virtual bool Ok() const = 0;
    virtual const std::string& Error() const = 0;

    // Accepts everything, draws nothing: for headless runs and tests of code
    // that only needs a renderer to talk to. ReadPixels gives a black image of
    // the last drawable size.
    static std::unique_ptr<Renderer> CreateNull();
    // Needs a current GL ES 3.0 (or desktop 3.3 core) context. Check Ok():
    // shader compile or link failures leave a renderer that refuses to draw.
    static std::unique_ptr<Renderer> CreateGles(const GlesOptions& options = {});
};

} // namespace eng
