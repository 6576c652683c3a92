// Sees the renderer's picture type (text_rasterizer.h): no widget headers here.
#include "engine/ui/ui_textures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/text_rasterizer.h"
#include "engine/ui/sprite.h"

namespace eng {

UiTextures::UiTextures(Renderer& renderer, TextRasterizer* text) : renderer_(renderer), text_(text) {}

UiTextures::~UiTextures() {
    for (auto& [key, e] : sprites_) renderer_.DestroyTexture(e.texture);
    for (auto& [key, e] : texts_)
        if (e.picture.texture) renderer_.DestroyTexture(e.picture.texture);
}

bool UiTextures::textAvailable() {
    if (text_) return true;
    if (textFailed_) return false;
    std::string error;
    ownText_ = TextRasterizer::Create({}, &error);
    if (!ownText_) {
        textFailed_ = true;
        Log::Warn("interface texts are not drawn: " + error);
        return false;
    }
    text_ = ownText_.get();
    return true;
}

TextureId UiTextures::SpriteTexture(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite) return 0;
    if (sprite->texture) return sprite->texture;
    if (sprite->pixels.Empty()) return 0;
    auto it = sprites_.find(sprite.get());
    // A dead sprite's address can be reused by a new one before Sweep runs.
    if (it != sprites_.end() && it->second.sprite.lock() != sprite) {
        renderer_.DestroyTexture(it->second.texture);
        sprites_.erase(it);
        it = sprites_.end();
    }
    const PixelBuffer& px = sprite->pixels;
    if (it == sprites_.end()) {
        TextureId id = renderer_.CreateTexture(px.width, px.height, px.rgba.data());
        ++uploads_;
        sprites_[sprite.get()] = {sprite, id, sprite->version};
        return id;
    }
    if (it->second.version != sprite->version) {
        renderer_.UpdateTexture(it->second.texture, px.width, px.height, px.rgba.data());
        it->second.version = sprite->version;
        ++uploads_;
    }
    return it->second.texture;
}

TextPicture UiTextures::TextTexture(SlotRef owner, const std::string& text, int pixelSize, int wrapWidth,
                                    TextLineAlign align, const TextFit& fit) {
    if (text.empty() || pixelSize <= 0 || !textAvailable()) return {};
    TextEntry& e = texts_[owner.index];
    if (e.owner == owner && e.text == text && e.pixelSize == pixelSize && e.wrapWidth == wrapWidth &&
        e.align == align && e.fit == fit)
        return e.picture;
    // A slot reused by another widget keeps the old texture id and refills it.
    e.owner = owner;
    e.text = text;
    e.pixelSize = pixelSize;
    e.wrapWidth = wrapWidth;
    e.align = align;
    e.fit = fit;
    const TextAlign ta = align == TextLineAlign::Center  ? TextAlign::Center
                         : align == TextLineAlign::Right ? TextAlign::Right
                                                         : TextAlign::Left;
    int size = pixelSize;
    Bitmap img = text_->RasterizeText(text, size, wrapWidth, ta);
    ++rasterizations_;
    // Glyph widths do not scale exactly with the size (hinting rounds them),
    // so the proportional guess is checked and stepped down until it fits.
    const bool fitting = fit.box.x > 0 && fit.box.y > 0;
    const int floorSize = std::max(1, fit.minPixelSize);
    while (fitting && !img.Empty() && (img.width > fit.box.x || img.height > fit.box.y) && size > floorSize) {
        const double scale = std::min(double(fit.box.x) / img.width, double(fit.box.y) / img.height);
        size = std::clamp(int(std::floor(size * scale)), floorSize, size - 1);
        img = text_->RasterizeText(text, size, wrapWidth, ta);
        ++rasterizations_;
    }
    e.picture.pixelSize = size;
    if (img.Empty()) {
        e.picture.size = {0, 0};
        return e.picture;
    }
    if (e.picture.texture) renderer_.UpdateTexture(e.picture.texture, img.width, img.height, img.rgba.data());
    else e.picture.texture = renderer_.CreateTexture(img.width, img.height, img.rgba.data());
    ++uploads_;
    e.picture.size = {img.width, img.height};
    return e.picture;
}

void UiTextures::Sweep() {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (it->second.sprite.expired()) {
            renderer_.DestroyTexture(it->second.texture);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (!SlotTable::Global().Get(it->second.owner)) {
            if (it->second.picture.texture) renderer_.DestroyTexture(it->second.picture.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace eng
