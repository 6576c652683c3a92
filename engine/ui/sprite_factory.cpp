#include "engine/ui/sprite_factory.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace eng {
namespace {

// Pixel space: x right, y down (image rows), pixel centres at +0.5.
using DistanceFn = std::function<float(glm::vec2)>;
using ShadeFn = std::function<float(glm::vec2)>; // 0..1 brightness of the covered part

// Fills the pixels of [x0, x1) x [y0, y1). Every shape's distance grows by at
// most the distance moved, so one distance at a block's centre settles the
// whole block when the edge is farther away than the block reaches: outside
// stays clear, inside is fully covered. Blocks the edge runs through are
// split, down to a few pixels measured one by one, so the cost follows the
// outline's length rather than the area (a polygon's distance walks all its
// edges: a large many-pointed star measured everywhere was most of start-up).
void Cover(Bitmap& img, int x0, int y0, int x1, int y1, const DistanceFn& distance, const ShadeFn& shade) {
    constexpr int kSmallest = 4;
    constexpr float kSlack = 0.05f; // well above float error at interface sizes
    // Pixel centres run from x0 + 0.5 to x1 - 0.5.
    const glm::vec2 centre(float(x0 + x1) * 0.5f, float(y0 + y1) * 0.5f);
    const float reach = 0.5f * glm::length(glm::vec2(float(x1 - x0 - 1), float(y1 - y0 - 1)));
    const float d = distance(centre);
    if (d - reach >= 0.5f + kSlack) return;
    const bool inside = d + reach <= -0.5f - kSlack;
    if (!inside && (x1 - x0 > kSmallest || y1 - y0 > kSmallest)) {
        const int xm = x1 - x0 > kSmallest ? (x0 + x1) / 2 : x1, ym = y1 - y0 > kSmallest ? (y0 + y1) / 2 : y1;
        Cover(img, x0, y0, xm, ym, distance, shade);
        if (xm < x1) Cover(img, xm, y0, x1, ym, distance, shade);
        if (ym < y1) Cover(img, x0, ym, xm, y1, distance, shade);
        if (xm < x1 && ym < y1) Cover(img, xm, ym, x1, y1, distance, shade);
        return;
    }
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            // A signed distance of half a pixel either side of the edge spreads
            // the edge over one pixel: cheap and good enough at interface sizes.
            const float coverage = inside ? 1.0f : std::clamp(0.5f - distance(p), 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            float brightness = shade ? std::clamp(shade(p), 0.0f, 1.0f) : 1.0f;
            uint8_t* out = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
            uint8_t c = uint8_t(std::lround(brightness * 255.0f));
            out[0] = out[1] = out[2] = c;
            out[3] = uint8_t(std::lround(coverage * 255.0f));
        }
    }
}

Bitmap Rasterize(int w, int h, const DistanceFn& distance, const ShadeFn& shade = {}) {
    Bitmap img;
    img.width = std::max(w, 1);
    img.height = std::max(h, 1);
    img.rgba.assign(size_t(img.width) * size_t(img.height) * 4, 0);
    Cover(img, 0, 0, img.width, img.height, distance, shade);
    return img;
}

// Squared, so a polygon takes one square root per pixel rather than one per edge.
float SegmentDistance2(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
    glm::vec2 q = p - (a + ab * t);
    return glm::dot(q, q);
}

// Negative inside. Even-odd inside test, so the polygon may be concave (stars).
float PolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& poly) {
    float d2 = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 a = poly[j], b = poly[i];
        d2 = std::min(d2, SegmentDistance2(p, a, b));
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
    }
    const float d = std::sqrt(d2);
    return inside ? -d : d;
}

} // namespace

Bitmap SpriteFactory::RoundedRect(int width, int height, float radius) {
    glm::vec2 half(float(width) * 0.5f, float(height) * 0.5f);
    float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    return Rasterize(width, height, [half, r](glm::vec2 p) {
        glm::vec2 q = glm::abs(p - half) - (half - glm::vec2(r));
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    });
}

Bitmap SpriteFactory::Circle(int diameter) {
    float r = float(diameter) * 0.5f;
    return Rasterize(diameter, diameter, [r](glm::vec2 p) { return glm::length(p - glm::vec2(r)) - r; });
}

Bitmap SpriteFactory::Ring(int diameter, float thickness) {
    float r = float(diameter) * 0.5f;
    float t = std::clamp(thickness, 0.5f, r);
    float mid = r - t * 0.5f;
    return Rasterize(diameter, diameter,
                     [r, t, mid](glm::vec2 p) { return std::abs(glm::length(p - glm::vec2(r)) - mid) - t * 0.5f; });
}

Bitmap SpriteFactory::Pip(int diameter) {
    float r = float(diameter) * 0.5f;
    auto distance = [r](glm::vec2 p) { return glm::length(p - glm::vec2(r)) - r; };
    // Lit from the top left: brightest a little off centre, darker toward the rim.
    auto shade = [r](glm::vec2 p) {
        float rim = glm::length(p - glm::vec2(r)) / r;
        float light = glm::length(p - glm::vec2(r * 0.75f)) / r;
        return 1.0f - 0.28f * std::clamp((rim - 0.55f) / 0.45f, 0.0f, 1.0f) - 0.08f * std::clamp(light, 0.0f, 1.0f);
    };
    return Rasterize(diameter, diameter, distance, shade);
}

Bitmap SpriteFactory::Triangle(int width, int height) {
    std::vector<glm::vec2> poly = {{float(width) * 0.5f, 0.0f}, {float(width), float(height)}, {0.0f, float(height)}};
    return Rasterize(width, height, [poly](glm::vec2 p) { return PolygonDistance(p, poly); });
}

Bitmap SpriteFactory::Star(int diameter, int points, float innerRatio) {
    points = std::max(points, 3);
    float r = float(diameter) * 0.5f;
    float inner = r * std::clamp(innerRatio, 0.05f, 1.0f);
    std::vector<glm::vec2> poly;
    for (int i = 0; i < points * 2; ++i) {
        // Rows grow downward, so -90 degrees puts the first tip at the top.
        float a = -glm::half_pi<float>() + float(i) * glm::pi<float>() / float(points);
        float rad = (i % 2 == 0) ? r : inner;
        poly.push_back(glm::vec2(r) + rad * glm::vec2(std::cos(a), std::sin(a)));
    }
    return Rasterize(diameter, diameter, [poly](glm::vec2 p) { return PolygonDistance(p, poly); });
}

Bitmap SpriteFactory::Draw(const SpriteShapeDesc& d) {
    int side = std::min(d.width, d.height);
    switch (d.shape) {
        case SpriteShape::RoundedRect: return RoundedRect(d.width, d.height, d.radius);
        case SpriteShape::Circle: return Circle(side);
        case SpriteShape::Ring: return Ring(side, d.thickness);
        case SpriteShape::Pip: return Pip(side);
        case SpriteShape::Triangle: return Triangle(d.width, d.height);
        case SpriteShape::Star: return Star(side, d.points, d.innerRatio);
    }
    return {};
}

std::shared_ptr<Sprite> SpriteFactory::Make(const SpriteShapeDesc& d, std::string name) {
    glm::vec4 border(0.0f);
    if (d.shape == SpriteShape::RoundedRect) {
        float r = std::clamp(d.radius, 0.0f, float(std::min(d.width, d.height)) * 0.5f);
        border = glm::vec4(std::ceil(r));
    }
    return Sprite::FromPixels(Draw(d), std::move(name), border);
}

} // namespace eng
