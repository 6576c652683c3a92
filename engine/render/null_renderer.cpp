/*
 * Implements the Renderer interface without drawing anything, so code that needs a renderer can
 * run without a GPU. Creation calls hand out ids, Render records the size and counts UI quads, and
 * ReadPixels answers with an opaque black picture of that size.
 */
#include "engine/render/renderer.h"

namespace eng {
namespace {

class NullRenderer final : public Renderer {
public:
    // Ids count up from 1, because RenderSystem takes 0 to mean no mesh or texture.
    MeshId CreateMesh(const MeshData&) override { return nextMesh_++; }
    void DestroyMesh(MeshId) override {}
    TextureId CreateTexture(int, int, const uint8_t*) override { return nextTexture_++; }
    void UpdateTexture(TextureId, int, int, const uint8_t*) override {}
    void DestroyTexture(TextureId) override {}

    bool Render(const FrameData& frame, glm::ivec2 drawableSize) override {
        size_ = drawableSize;
        stats_ = {};
        stats_.uiQuads = int(frame.ui.size());
        return true;
    }

    bool ReadPixels(std::vector<uint8_t>& out, int& width, int& height) override {
        width = size_.x;
        height = size_.y;
        // Before the first Render the size is 0 x 0 and the picture is empty.
        out.assign(size_t(width) * size_t(height) * 4, 0);
        for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
        return true;
    }

    const RenderStats& Stats() const override { return stats_; }
    bool Ok() const override { return true; }
    const std::string& Error() const override { return error_; }

private:
    MeshId nextMesh_ = 1;
    TextureId nextTexture_ = 1;
    glm::ivec2 size_{0, 0};
    RenderStats stats_;
    std::string error_;
};

} // namespace

std::unique_ptr<Renderer> Renderer::CreateNull() { return std::make_unique<NullRenderer>(); }

} // namespace eng
