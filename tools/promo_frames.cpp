/*
 * Draws single frames of two animated scenes in software, each computed from the time in seconds
 * alone, so frames can be drawn in any order. DrawPromoFrame wraps the caller's pixel buffer in a
 * Canvas and picks the scene. Each scene starts with a full gradient that overwrites the previous
 * frame, then blends its shapes on top, later ones covering earlier ones.
 */
#include "tools/promo_frames.h"

#include <algorithm>
#include <cmath>

namespace pip::gen {

namespace {

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

class Canvas {
public:
    // The canvas borrows the buffer, which must outlive it. Reusing one buffer at the same size
    // avoids allocating again for each frame.
    Canvas(int w, int h, std::vector<uint8_t>& rgba) : w_(w), h_(h), rgba_(rgba) { rgba_.resize(size_t(w) * h * 4); }

    void VerticalGradient(Rgb top, Rgb bottom) {
        for (int y = 0; y < h_; ++y) {
            // Dividing by h_ - 1 makes the last row exactly the bottom colour.
            Rgb c = Mix(top, bottom, static_cast<float>(y) / (h_ - 1));
            for (int x = 0; x < w_; ++x) Put(x, y, c, 1);
        }
    }

    // Soft-edged disc: one pixel of anti-aliasing keeps the edge from
    // crawling once the encoder has had its way with it.
    void Disc(float cx, float cy, float radius, Rgb c) {
        // Clipping the box to the canvas keeps Put within the buffer; a shape far outside gives an
        // empty loop.
        int x0 = std::max(0, int(cx - radius - 1)), x1 = std::min(w_ - 1, int(cx + radius + 1));
        int y0 = std::max(0, int(cy - radius - 1)), y1 = std::min(h_ - 1, int(cy + radius + 1));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // Coverage falls across one pixel: with radius 10, a pixel centre at distance 9.5
                // gets 1, at 10 gets 0.5 and at 10.5 gets 0.
                Put(x, y, c, std::clamp(radius - d + 0.5f, 0.0f, 1.0f));
            }
    }

    // A square turned by angle (radians) about its centre.
    void TurnedSquare(float cx, float cy, float half, float angle, Rgb c) {
        // A corner lies about 1.414 times half from the centre, so 1.5 covers the square at any
        // angle.
        float reach = half * 1.5f;
        float cs = std::cos(angle), sn = std::sin(angle);
        int x0 = std::max(0, int(cx - reach)), x1 = std::min(w_ - 1, int(cx + reach));
        int y0 = std::max(0, int(cy - reach)), y1 = std::min(h_ - 1, int(cy + reach));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                // Turns the pixel's offset back into the square's own axes, where the larger of
                // the two distances decides how near the edge it is.
                float u = std::abs(dx * cs + dy * sn), v = std::abs(-dx * sn + dy * cs);
                Put(x, y, c, std::clamp(half - std::max(u, v) + 0.5f, 0.0f, 1.0f));
            }
    }

private:
    // Does no bounds check: callers must pass x and y inside the canvas. Colour is blended by
    // alpha, but the stored alpha becomes 255, so frames stay opaque.
    void Put(int x, int y, Rgb c, float alpha) {
        if (alpha <= 0) return;
        uint8_t* p = &rgba_[(size_t(y) * w_ + x) * 4];
        auto blend = [alpha](uint8_t old, float v) {
            // With old 100, v 1 and alpha 0.5 this gives 177.5, rounded to 178.
            return static_cast<uint8_t>(std::lround(old + (std::clamp(v, 0.0f, 1.0f) * 255.0f - old) * alpha));
        };
        p[0] = blend(p[0], c.r);
        p[1] = blend(p[1], c.g);
        p[2] = blend(p[2], c.b);
        p[3] = 255;
    }

    int w_, h_;
    std::vector<uint8_t>& rgba_;
};

constexpr float kPi = 3.14159265f;

// Three balls bouncing along a sky, each on its own beat.
void DrawBounce(Canvas& c, float t, int w, int h) {
    c.VerticalGradient({0.35f, 0.75f, 1.0f}, {1.0f, 0.85f, 0.45f});
    const Rgb colours[] = {{1.0f, 0.3f, 0.35f}, {0.3f, 0.9f, 0.4f}, {0.55f, 0.35f, 1.0f}};
    for (int i = 0; i < 3; ++i) {
        // The absolute value turns the sine into arches with a sharp turn at the bottom, like a
        // bounce. Each ball makes 1.2 bounces a second, about a third of a bounce apart.
        float phase = std::abs(std::sin(kPi * (t * 1.2f + i * 0.33f)));
        float x = w * (0.22f + 0.28f * i);
        // Phase 0 is the lowest point: at height 480 the centre moves between 408 and 144.
        float y = h * 0.85f - phase * h * 0.55f;
        c.Disc(x, y, w * 0.11f, colours[i]);
    }
    // Drawn last, so it hides any part of a ball that overlaps it.
    c.Disc(w * 0.5f, h * 0.9f + 30, w * 0.7f, {0.25f, 0.65f, 0.3f}); // the hill they land on
}

// A spinning pinwheel of squares around a pulsing sun.
void DrawSpin(Canvas& c, float t, int w, int h) {
    c.VerticalGradient({0.95f, 0.4f, 0.7f}, {0.35f, 0.2f, 0.75f});
    float cx = w * 0.5f, cy = h * 0.5f;
    // The radius swings between 0.11 and 0.17 of the width once a second.
    c.Disc(cx, cy, w * (0.14f + 0.03f * std::sin(t * 2 * kPi)), {1.0f, 0.9f, 0.3f});
    const Rgb colours[] = {{0.2f, 0.95f, 0.9f}, {1.0f, 0.6f, 0.2f}, {0.5f, 1.0f, 0.4f}, {1.0f, 1.0f, 1.0f}};
    for (int i = 0; i < 6; ++i) {
        // Six squares sit 60 degrees apart on the circle. Passing a * 2 below turns each about its
        // own centre at twice the orbit's rate.
        float a = t * 1.5f + i * kPi / 3;
        float r = w * 0.33f;
        c.TurnedSquare(cx + r * std::cos(a), cy + r * std::sin(a), w * 0.07f, a * 2, colours[i % 4]);
    }
}

} // namespace

const std::vector<PromoClip>& PromoClips() {
    static const std::vector<PromoClip> clips = {
        {"promo_bounce.mp4", PromoStyle::Bounce},
        {"promo_spin.mp4", PromoStyle::Spin},
    };
    return clips;
}

void DrawPromoFrame(PromoStyle style, float seconds, int width, int height, std::vector<uint8_t>& rgba) {
    Canvas canvas(width, height, rgba);
    // Any style other than Bounce draws the spin scene.
    if (style == PromoStyle::Bounce) DrawBounce(canvas, seconds, width, height);
    else DrawSpin(canvas, seconds, width, height);
}

} // namespace pip::gen
