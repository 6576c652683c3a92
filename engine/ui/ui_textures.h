#pragma once
// Renderer textures of the interface: one per sprite that has pixels, one per
// text widget. Texts are rasterised again only when what they show changes
// (text, pixel size, wrap width, alignment); sprites are uploaded again when
// their version moves. Textures of sprites and texts that are gone are freed
// by Sweep. The renderer must outlive this object.
//
// Made without a renderer, it prepares: texts are rasterised and every
// picture's texture levels made (texture_levels.h), nothing uploaded, no
// texture id given out. That is CPU work a thread without the GL context can
// do before the window exists. Adopt then hands the pictures to a renderer;
// each is uploaded when first asked for again with the same key, and what
// the next Sweep finds still waiting is dropped (it is made again if asked).
//
// Prepared pictures are the renderer's Bitmap (engine/render/image.h), a name
// the Image widget's files can see beside their own.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/core/handle.h"
#include "engine/render/frame_data.h"
#include "engine/render/image.h"
#include "engine/render/texture_levels.h"

namespace eng {

class Renderer;
class TextRasterizer;
struct Sprite;

enum class TextLineAlign : uint8_t { Left, Center, Right };

struct TextPicture {
    TextureId texture = 0;
    glm::ivec2 size{0}; // pixels; zero when there is nothing to draw
    int pixelSize = 0;  // the font size drawn, below the one asked when fitted
};

// A box (pixels) that a text is shrunk to fit, no smaller than minPixelSize.
// A zero box asks for no fitting.
struct TextFit {
    glm::ivec2 box{0};
    int minPixelSize = 1;
    bool operator==(const TextFit&) const = default;
};

class UiTextures {
public:
    // text may be null: a rasterizer of the default font is opened on the first text.
    UiTextures(Renderer& renderer, TextRasterizer* text);
    // Preparing, without a renderer (see above).
    explicit UiTextures(TextRasterizer* text);
    ~UiTextures();
    UiTextures(const UiTextures&) = delete;
    UiTextures& operator=(const UiTextures&) = delete;

    TextureId SpriteTexture(const std::shared_ptr<Sprite>& sprite);
    TextPicture TextTexture(SlotRef owner, const std::string& text, int pixelSize, int wrapWidth, TextLineAlign align,
                            const TextFit& fit = {});
    void Sweep();

    bool preparing() const { return renderer_ == nullptr; }
    // The renderer prepared pictures go to, from now on the only one.
    void Adopt(Renderer& renderer);

    int rasterizations() const { return rasterizations_; }
    int uploads() const { return uploads_; }
    bool textAvailable();

private:
    struct SpriteEntry {
        std::weak_ptr<Sprite> sprite;
        TextureId texture = 0; // 0 while only prepared
        uint32_t version = 0;
        TextureLevels prepared;
    };
    struct TextEntry {
        SlotRef owner;
        std::string text;
        int pixelSize = 0, wrapWidth = 0;
        TextLineAlign align = TextLineAlign::Left;
        TextFit fit;
        TextPicture picture; // texture 0 while only prepared
        Bitmap pending;      // the prepared picture's pixels, until uploaded
        TextureLevels prepared;
    };

    void DropWaiting();

    Renderer* renderer_;
    bool adopted_ = false; // prepared pictures wait for the next Sweep
    TextRasterizer* text_;
    std::unique_ptr<TextRasterizer> ownText_;
    bool textFailed_ = false;
    std::unordered_map<const Sprite*, SpriteEntry> sprites_;
    std::unordered_map<uint32_t, TextEntry> texts_; // by slot index
    int rasterizations_ = 0;
    int uploads_ = 0;
};

} // namespace eng
