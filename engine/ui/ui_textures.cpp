// Sees the renderer's picture type (text_rasterizer.h): no widget headers here.
#include "engine/ui/ui_textures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/text_rasterizer.h"
#include "engine/ui/sprite.h"

namespace eng {

UiTextures::UiTextures(Renderer& renderer, TextRasterizer* text) : renderer_(&renderer), text_(text) {}

// Without a renderer, entries keep their pixels or texture levels in memory and their texture ids
// stay 0.
UiTextures::UiTextures(TextRasterizer* text) : renderer_(nullptr), text_(text) {}

UiTextures::~UiTextures() {
    if (!renderer_) return; // only prepared: nothing was uploaded
    for (auto& [key, e] : sprites_)
        if (e.texture) renderer_->DestroyTexture(e.texture);
    for (auto& [key, e] : texts_)
        if (e.picture.texture) renderer_->DestroyTexture(e.picture.texture);
}

// Uploads nothing by itself: each prepared picture goes up when it is next asked for. The flag
// tells the following Sweep to drop the rest.
void UiTextures::Adopt(Renderer& renderer) {
    if (renderer_) return;
    renderer_ = &renderer;
    adopted_ = true;
}

bool UiTextures::textAvailable() {
    if (text_) return true;
    // A failure is remembered, so the rasterizer is not opened again, nor the warning repeated,
    // for each text of each frame.
    if (textFailed_) return false;
    std::string error;
    ownText_ = TextRasterizer::Create({}, &error);
    if (!ownText_) {
        textFailed_ = true;
        Log::Warn("interface texts are not drawn: " + error);
        return false;
    }
    // text_ only borrows; ownText_ keeps the object alive as long as this cache.
    text_ = ownText_.get();
    return true;
}

TextureId UiTextures::SpriteTexture(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite) return 0;
    // A sprite that brings its own texture bypasses the cache, which therefore never destroys that
    // texture.
    if (sprite->texture) return sprite->texture;
    if (sprite->pixels.Empty()) return 0;
    auto it = sprites_.find(sprite.get());
    // A dead sprite's address can be reused by a new one before Sweep runs.
    if (it != sprites_.end() && it->second.sprite.lock() != sprite) {
        if (renderer_ && it->second.texture) renderer_->DestroyTexture(it->second.texture);
        sprites_.erase(it);
        // The erased iterator is no longer valid; end() sends the new sprite down the path of one
        // not seen before.
        it = sprites_.end();
    }
    const Bitmap& px = sprite->pixels;
    if (!renderer_) {
        // The version guards the costly step: the levels are made again only after the sprite's
        // pixels have changed.
        if (it == sprites_.end() || it->second.version != sprite->version) {
            SpriteEntry& e = sprites_[sprite.get()];
            e.sprite = sprite;
            e.version = sprite->version;
            MakeTextureLevels(px.width, px.height, px.rgba.data(), e.prepared);
        }
        return 0;
    }
    if (it == sprites_.end()) {
        TextureId id = renderer_->CreateTexture(px.width, px.height, px.rgba.data());
        ++uploads_;
        // The entry does not keep the sprite alive, which is how Sweep can tell that it has gone.
        sprites_[sprite.get()] = {sprite, id, sprite->version, {}};
        return id;
    }
    if (!it->second.texture) {
        // Prepared before the renderer came; a sprite drawn anew since is made from its pixels.
        SpriteEntry& e = it->second;
        // Levels made from an older version may not match the present pixels or even their size,
        // so they are used only when the versions agree.
        e.texture = e.version == sprite->version
                        ? renderer_->CreatePreparedTexture(px.width, px.height, px.rgba.data(), e.prepared)
                        : renderer_->CreateTexture(px.width, px.height, px.rgba.data());
        e.version = sprite->version;
        e.prepared = {};
        ++uploads_;
        return e.texture;
    }
    if (it->second.version != sprite->version) {
        renderer_->UpdateTexture(it->second.texture, px.width, px.height, px.rgba.data());
        it->second.version = sprite->version;
        ++uploads_;
    }
    return it->second.texture;
}

TextPicture UiTextures::TextTexture(SlotRef owner, const std::string& text, int pixelSize, int wrapWidth,
                                    TextLineAlign align, const TextFit& fit) {
    if (text.empty() || pixelSize <= 0 || !textAvailable()) return {};
    // One entry per slot index, so a widget has a single picture and a new size replaces the old
    // one. A fresh entry cannot match by accident: its text is empty, and empty texts have already
    // returned.
    TextEntry& e = texts_[owner.index];
    if (e.owner == owner && e.text == text && e.pixelSize == pixelSize && e.wrapWidth == wrapWidth &&
        e.align == align && e.fit == fit) {
        if (renderer_ && !e.picture.texture && !e.pending.Empty()) {
            // Rasterised before the renderer came: only the upload is left.
            e.picture.texture =
                renderer_->CreatePreparedTexture(e.pending.width, e.pending.height, e.pending.rgba.data(), e.prepared);
            e.pending = {};
            e.prepared = {};
            ++uploads_;
        }
        // Pictures that came out empty are returned from here too, so they are not rasterised
        // again on each request.
        return e.picture;
    }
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
        // A picture 130 wide at size 30 in a box of 100 gives 23; if that is still 102 wide, the
        // next try is 22. The upper limit of size - 1 guarantees progress, and the loop condition
        // keeps it from falling below floorSize. At the floor the picture may still be too large,
        // and AppendText cuts it.
        size = std::clamp(int(std::floor(size * scale)), floorSize, size - 1);
        img = text_->RasterizeText(text, size, wrapWidth, ta);
        ++rasterizations_;
    }
    // The size actually used, which best fit may have made smaller than the one asked for.
    e.picture.pixelSize = size;
    if (img.Empty()) {
        // An earlier texture is kept for the next refill; the zero size stops callers from drawing
        // its old content.
        e.picture.size = {0, 0};
        return e.picture;
    }
    e.picture.size = {img.width, img.height};
    if (!renderer_) {
        // The levels are computed while img still holds its pixels, before the move into pending.
        MakeTextureLevels(img.width, img.height, img.rgba.data(), e.prepared);
        e.pending = std::move(img);
        return e.picture;
    }
    e.pending = {};
    e.prepared = {};
    // Refilling keeps the texture id, so a text that changes often does not create and destroy
    // textures.
    if (e.picture.texture) renderer_->UpdateTexture(e.picture.texture, img.width, img.height, img.rgba.data());
    else e.picture.texture = renderer_->CreateTexture(img.width, img.height, img.rgba.data());
    ++uploads_;
    return e.picture;
}

// Meant for the time after a renderer has been adopted: an entry still without a texture was not
// uploaded by any request since. Before that it would throw away all the prepared work.
void UiTextures::DropWaiting() {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (!it->second.texture) it = sprites_.erase(it);
        else ++it;
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (!it->second.picture.texture) it = texts_.erase(it);
        else ++it;
    }
}

void UiTextures::Sweep() {
    // Done once per adoption. Later, an entry without a texture can be a text that rasterised to
    // nothing, and dropping it on every sweep would have it rasterised again each frame.
    if (adopted_) {
        adopted_ = false;
        DropWaiting();
    }
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (it->second.sprite.expired()) {
            if (renderer_ && it->second.texture) renderer_->DestroyTexture(it->second.texture);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Texts are tracked by slot reference: once it no longer resolves, the widget is gone and
        // its texture can be freed.
        if (!SlotTable::Resolve(it->second.owner)) {
            if (renderer_ && it->second.picture.texture) renderer_->DestroyTexture(it->second.picture.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace eng
