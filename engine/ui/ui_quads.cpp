// Flattening the laid-out canvases into the renderer's 2D quads.
#include <algorithm>
#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_textures.h"

namespace eng {
namespace {

glm::vec4 Mul(const glm::vec4& a, const Color& b) { return a * b.ToVec4(); }

// A sub-rectangle of a widget (in its units) as one quad. Rotations and
// scales come from the mapping; a mirrored mapping flips the picture.
bool MakeQuad(const UiAffine& a, const UiRect& r, glm::vec4 uv, UiQuad& q) {
    // The x axis alone sets the rotation and the horizontal scale; of the y axis only the part at
    // right angles to x counts, so shear is dropped. With x = (0, 2) and y = (-3, 0), len is 2, ey
    // is (-1, 0), sy is 3 and the rotation is a quarter turn.
    const float len = glm::length(a.x);
    if (len < 1e-6f || r.size().x <= 0.0f || r.size().y <= 0.0f) return false;
    const glm::vec2 ey = glm::vec2(-a.x.y, a.x.x) / len;
    const float sy = glm::dot(a.y, ey);
    if (std::abs(sy) < 1e-6f) return false;
    // Sizes stay positive, so a mirror has to live in the picture coordinates. A mapping with x =
    // (-1, 0) and y = (0, 1) becomes a half turn with its v range swapped, which together mirror
    // left and right.
    if (sy < 0.0f) std::swap(uv.y, uv.w);
    q.center = a.Apply(r.center());
    q.size = glm::vec2(r.size().x * len, r.size().y * std::abs(sy));
    q.rotation = std::atan2(a.x.y, a.x.x);
    q.pivot = glm::vec2(0.5f);
    q.uvRect = uv;
    return true;
}

// Rectangles that do not overlap give a max below the min, so the result's size must be tested
// before use.
UiRect Intersect(const UiRect& a, const UiRect& b) { return {glm::max(a.min, b.min), glm::min(a.max, b.max)}; }

// The largest rectangle of the sprite's proportions inside r, placed by the pivot.
UiRect FitAspect(const UiRect& r, glm::vec2 pivotInRect, glm::vec2 spriteSize) {
    // Without a usable proportion the rectangle comes back unchanged, which also keeps the
    // divisions below away from zero.
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.size().x <= 0 || r.size().y <= 0) return r;
    const float aspect = spriteSize.x / spriteSize.y;
    glm::vec2 size = r.size();
    // One side is kept and the other shrinks, so the result never leaves r: a square sprite in a
    // 200 by 100 rectangle becomes 100 by 100.
    if (size.x / size.y > aspect) size.x = size.y * aspect;
    else size.y = size.x / aspect;
    // The pivot shares out the spare room: 0 keeps the left or bottom edge, 1 the opposite one,
    // and 0.5 leaves 50 of 100 spare units on each side.
    const glm::vec2 min = r.min + (r.size() - size) * pivotInRect;
    return {min, min + size};
}

} // namespace

void UiSystem::BuildQuads(std::vector<UiQuad>& out, glm::ivec2 drawableSize) {
    BuildQuads(out, drawableSize, WindowSize(glm::vec2(drawableSize)));
}

void UiSystem::BuildQuads(std::vector<UiQuad>& out, glm::ivec2 drawableSize, glm::vec2 windowSize) {
    if (windowSize.x <= 0 || windowSize.y <= 0 || drawableSize.x <= 0 || drawableSize.y <= 0) return;
    // Fills draw_ anew, so the raw graphic pointers used in the loop come from this very pass.
    Layout(windowSize);
    // Framebuffer pixels per window pixel: a 1080 by 1920 drawable for a 540 by 960 window gives 2
    // on both axes. It applies to the mapping's output, hence to the axes and the origin alike.
    const glm::vec2 k = glm::vec2(drawableSize) / windowSize;
    for (const UiDrawEntry& e : draw_) {
        UiAffine a = e.toScreen;
        a.x *= k;
        a.y *= k;
        a.origin *= k;
        // The size texts are rasterised at: canvas scale 1.5 and k.y 2 give 3 pixels per unit, so
        // a font of 20 units is made 60 pixels high.
        const float pixelsPerUnit = e.canvasScale * k.y;
        if (dynamic_cast<const Image*>(e.graphic)) AppendImage(e, a, pixelsPerUnit, out);
        else if (dynamic_cast<const Text*>(e.graphic)) AppendText(e, a, pixelsPerUnit, out);
    }
    // Comes after the loop, since the first sweep after an Adopt drops the prepared pictures that
    // no entry has asked for.
    if (textures_) textures_->Sweep();
}

namespace {

// The colours multiply component by component, alpha included, so white changes nothing. The
// disabled tint is tested first and wins over the pressed one.
glm::vec4 TintOf(const UiDrawEntry& e) {
    glm::vec4 tint = e.graphic->color.ToVec4();
    tint.a *= e.alpha;
    if (e.button && e.button->transition == ButtonTransition::ColorTint) {
        if (!e.button->IsInteractable()) tint = Mul(tint, e.button->disabledColor);
        else if (e.button->pressed()) tint = Mul(tint, e.button->pressedColor);
    }
    return tint;
}

} // namespace

void UiSystem::AppendImage(const UiDrawEntry& e, const UiAffine& a, float /*pixelsPerUnit*/, std::vector<UiQuad>& out) {
    const Image& img = static_cast<const Image&>(*e.graphic);
    const Sprite* sprite = img.sprite.get();
    UiQuad q;
    q.tint = TintOf(e);
    // A fully transparent image leaves before its texture is requested and so causes no upload.
    if (q.tint.a <= 0.0f) return;
    // A texture id of 0 does not stop the quad: an image without a sprite is still drawn from its
    // tint.
    q.texture = textures_ ? textures_->SpriteTexture(img.sprite.asset) : (sprite ? sprite->texture : 0);

    UiRect r = e.rect;
    if (img.preserveAspect && sprite) {
        // The rectangle's pivot is where the local origin sits inside it.
        const glm::vec2 pivot = r.size().x > 0 && r.size().y > 0 ? -r.min / r.size() : glm::vec2(0.5f);
        r = FitAspect(r, pivot, glm::vec2(sprite->size));
    }

    // A fill method rules out slicing, because the fill is described for one quad and cannot be
    // spread over nine.
    const bool sliced = img.imageType == ImageType::Sliced && img.fillMethod == FillMethod::None && sprite &&
                        sprite->HasBorder() && sprite->size.x > 0 && sprite->size.y > 0;
    if (!sliced) {
        q.fill = img.fillMethod;
        q.fillAmount = img.fillAmount();
        q.fillOrigin = img.fillOrigin;
        q.fillClockwise = img.fillClockwise;
        if (q.fill != FillMethod::None && q.fillAmount <= 0.0f) return;
        if (MakeQuad(a, r, glm::vec4(0, 0, 1, 1), q)) out.push_back(q);
        return;
    }

    // Nine slices: corners keep their size (shrunk together when the
    // rectangle is smaller than the two borders), edges and centre stretch.
    const glm::vec2 ss(sprite->size);
    const glm::vec4 b = sprite->border; // left, bottom, right, top in sprite pixels
    // Border pixels count as canvas units one for one, whatever the size of the rectangle.
    glm::vec2 lo(b.x, b.y), hi(b.z, b.w);
    const glm::vec2 room = r.size();
    const glm::vec2 need = lo + hi;
    // Each axis shrinks by itself. Borders of 30 and 10 in a width of 20 become 15 and 5, and the
    // middle column is left with no width.
    for (int i = 0; i < 2; ++i)
        if (need[i] > room[i] && need[i] > 0) {
            lo[i] *= room[i] / need[i];
            hi[i] *= room[i] / need[i];
        }
    const float xs[4] = {r.min.x, r.min.x + lo.x, r.max.x - hi.x, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + lo.y, r.max.y - hi.y, r.max.y};
    // These use the full borders, not the shrunk lo and hi, so a squeezed corner still shows all
    // of its art.
    const float us[4] = {0.0f, b.x / ss.x, 1.0f - b.z / ss.x, 1.0f};
    const float vs[4] = {0.0f, b.y / ss.y, 1.0f - b.w / ss.y, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Tint and texture are copied from q; MakeQuad adds the placement and turns down
            // slices without an area.
            UiQuad s = q;
            if (MakeQuad(a, {{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}}, {us[i], vs[j], us[i + 1], vs[j + 1]}, s))
                out.push_back(s);
        }
}

TextPicture UiSystem::TextPictureOf(const Text& t, const UiRect& r, float pixelsPerUnit) {
    if (!textures_ || t.text.empty()) return {};
    const int column = int(t.alignment) % 3;
    const int pixelSize = int(std::lround(t.fontSize * pixelsPerUnit));
    // Rounded down so that lines stay within the rectangle; 0 stands for a text that does not
    // wrap.
    const int wrapWidth = t.wrap ? int(std::floor(r.size().x * pixelsPerUnit)) : 0;
    if (pixelSize <= 0 || (t.wrap && wrapWidth <= 0)) return {};
    TextFit fit;
    if (t.bestFit) {
        fit.box = glm::ivec2(glm::floor(r.size() * pixelsPerUnit));
        fit.minPixelSize = std::max(1, int(std::lround(t.minFontSize * pixelsPerUnit)));
        // An empty rectangle has nothing to fit into: draw as asked, and cut.
        if (fit.box.x <= 0 || fit.box.y <= 0) fit = {};
    }
    // The cache holds one picture per widget, so drawing and TextExtent must arrive here with
    // equal arguments or they would rasterise over each other.
    return textures_->TextTexture(t.Slot(), t.text, pixelSize, wrapWidth, TextLineAlign(column), fit);
}

bool UiSystem::TextExtent(const UiDrawEntry& e, glm::ivec2 drawableSize, glm::vec2& picture, glm::vec2& box) {
    // The entry may be read later than its frame, so the text is reached through the handle and
    // not the raw pointer.
    const auto* t = dynamic_cast<const Text*>(e.handle.Get());
    const glm::vec2 window = WindowSize(glm::vec2(drawableSize));
    if (!t || window.x <= 0 || window.y <= 0) return false;
    const glm::vec2 k = glm::vec2(drawableSize) / window;
    const float pixelsPerUnit = e.canvasScale * k.y;
    const TextPicture pic = TextPictureOf(*t, e.rect, pixelsPerUnit);
    if (!pic.texture || pic.size.x <= 0 || pic.size.y <= 0) return false;
    picture = glm::vec2(pic.size);
    box = e.rect.size() * pixelsPerUnit;
    return true;
}

void UiSystem::AppendText(const UiDrawEntry& e, const UiAffine& a, float pixelsPerUnit, std::vector<UiQuad>& out) {
    const Text& t = static_cast<const Text&>(*e.graphic);
    if (!textures_ || t.text.empty()) return;
    UiQuad q;
    q.tint = TintOf(e);
    if (q.tint.a <= 0.0f) return;

    const UiRect& r = e.rect;
    // An alignment value of 5 gives column 2 and row 1.
    const int column = int(t.alignment) % 3; // left, centre, right
    const int row = int(t.alignment) / 3;    // upper, middle, lower
    const TextPicture pic = TextPictureOf(t, r, pixelsPerUnit);
    // During preparation a picture has a size but no texture yet; asking for it was enough to have
    // it made.
    if (!pic.texture || pic.size.x <= 0 || pic.size.y <= 0) return;

    // Back to rectangle units, where y grows upwards: the upper row therefore lines up with max.y
    // below.
    const glm::vec2 size = glm::vec2(pic.size) / pixelsPerUnit;
    glm::vec2 min;
    min.x = column == 0 ? r.min.x : column == 1 ? r.center().x - size.x * 0.5f : r.max.x - size.x;
    min.y = row == 0 ? r.max.y - size.y : row == 1 ? r.center().y - size.y * 0.5f : r.min.y;
    const UiRect picture{min, min + size};
    const UiRect shown = Intersect(picture, r);
    if (shown.size().x <= 0 || shown.size().y <= 0) return;
    // What does not fit is cut at the rectangle: the picture's matching part only.
    const glm::vec2 uv0 = (shown.min - picture.min) / size;
    // A centred picture 120 units wide in a rectangle of 100 loses 10 on each side, so u runs from
    // 10/120 to 110/120.
    const glm::vec2 uv1 = (shown.max - picture.min) / size;
    q.texture = pic.texture;
    if (!MakeQuad(a, shown, {uv0.x, uv0.y, uv1.x, uv1.y}, q)) return;
    // Unturned, unscaled text lands on whole pixels, or it would be resampled blurry.
    if (std::abs(q.rotation) < 1e-4f && std::abs(q.size.x - float(pic.size.x) * (uv1.x - uv0.x)) < 0.01f) {
        // The corner is rounded, not the centre, because an odd size has its centre on a half
        // pixel. A 5-pixel side centred at 10 starts at 7.5, which rounds to 8 and moves the
        // centre to 10.5.
        const glm::vec2 corner = glm::round(q.center - q.size * 0.5f);
        q.center = corner + q.size * 0.5f;
    }
    out.push_back(q);
}

} // namespace eng
