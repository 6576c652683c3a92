#include "tools/icon_art.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pip::gen {

namespace {

struct Vec {
    float x, y;
};
struct Rgba {
    float r, g, b, a;
};

// Signed distances in icon units (the square is 0..1 each way): negative inside.
float RoundedBox(Vec p, Vec centre, Vec half, float radius) {
    const float qx = std::abs(p.x - centre.x) - half.x + radius;
    const float qy = std::abs(p.y - centre.y) - half.y + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Circle(Vec p, Vec centre, float radius) { return std::hypot(p.x - centre.x, p.y - centre.y) - radius; }

Vec Rotate(Vec p, Vec about, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    const float x = p.x - about.x, y = p.y - about.y;
    return {about.x + c * x - s * y, about.y + s * x + c * y};
}

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Paints `top` over `under` (both straight alpha).
Rgba Over(Rgba under, Rgba top) {
    const float a = top.a + under.a * (1 - top.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto ch = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {ch(top.r, under.r), ch(top.g, under.g), ch(top.b, under.b), a};
}

// The game's own colours: the sky's top, the horizon's pink, the track's
// purple, the coins' gold, the interface's dark ink.
constexpr Rgba kSky{0.36f, 0.66f, 1.0f, 1};
constexpr Rgba kHorizon{0.99f, 0.82f, 0.93f, 1};
constexpr Rgba kTrack{0.47f, 0.36f, 0.90f, 1};
constexpr Rgba kTrackEdge{0.33f, 0.24f, 0.72f, 1};
constexpr Rgba kGold{1.0f, 0.78f, 0.16f, 1};
constexpr Rgba kInk{0.16f, 0.12f, 0.28f, 1};
constexpr Rgba kTile{1, 1, 1, 1};

Rgba Paint(Vec p) {
    const float square = RoundedBox(p, {0.5f, 0.5f}, {0.47f, 0.47f}, 0.21f);
    if (square > 0) return {0, 0, 0, 0};
    Rgba c = Mix(kSky, kHorizon, std::clamp((p.y - 0.06f) / 0.6f, 0.0f, 1.0f));

    // The track narrows toward the horizon at two fifths of the height.
    const float horizon = 0.42f;
    if (p.y > horizon) {
        const float t = (p.y - horizon) / (1.0f - horizon);
        const float half = 0.06f + 0.40f * t;
        const float d = std::abs(p.x - 0.5f) - half;
        if (d < 0) c = d > -0.035f * (0.4f + t) ? kTrackEdge : kTrack;
    }

    // Gold streaks behind the tile: it is on the move.
    for (int i = 0; i < 3; ++i) {
        const float y = 0.40f + 0.13f * i;
        const float len = 0.15f - 0.03f * std::abs(i - 1);
        const float d = RoundedBox(p, {0.20f, y}, {len * 0.5f, 0.028f}, 0.028f);
        if (d < 0) c = kGold;
    }

    // The tile leans forward, tipping as the dominos in the game do.
    const Vec centre{0.56f, 0.49f};
    const Vec q = Rotate(p, centre, -0.30f);
    const Vec half{0.185f, 0.315f};
    const float tile = RoundedBox(q, centre, half, 0.07f);
    if (tile < 0) {
        c = tile > -0.03f ? kInk : kTile;
        if (std::abs(q.y - centre.y) < 0.014f && std::abs(q.x - centre.x) < half.x - 0.06f) c = kInk;
        const float pip = 0.052f;
        const std::array<Vec, 3> pips{{{centre.x, centre.y - 0.16f},
                                       {centre.x - 0.08f, centre.y + 0.09f},
                                       {centre.x + 0.08f, centre.y + 0.23f}}};
        for (size_t i = 0; i < pips.size(); ++i)
            if (Circle(q, pips[i], pip) < 0) c = i == 0 ? kGold : kInk;
    } else if (tile < 0.03f && q.y > centre.y) {
        // A soft shadow on the track under the tile's foot.
        c = Over(c, {0, 0, 0, 0.18f * (1 - tile / 0.03f)});
    }
    return c;
}

} // namespace

const std::vector<int>& IconSizes() {
    static const std::vector<int> sizes{16, 24, 32, 48, 64, 128, 256};
    return sizes;
}

std::vector<uint8_t> DrawIcon(int size) {
    // 4 x 4 samples per pixel: edges smooth at 16 pixels as at 256.
    constexpr int kSub = 4;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const Vec p{(x + (sx + 0.5f) / kSub) / size, (y + (sy + 0.5f) / kSub) / size};
                    const Rgba c = Paint(p);
                    // Averaged premultiplied, so transparent samples do not darken the edge.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            uint8_t* out = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            out[0] = byte(a > 0 ? r / a : 0);
            out[1] = byte(a > 0 ? g / a : 0);
            out[2] = byte(a > 0 ? b / a : 0);
            out[3] = byte(a / (kSub * kSub));
        }
    }
    return rgba;
}

} // namespace pip::gen
