// Turns a clip into a frame pack (engine/platform/frame_pack.h), the form the
// game plays clips in (desktop and page alike): every frame the clip shows in
// one pass, decoded here with FFmpeg, which only the build needs.
//   frame_pack_gen CLIP OUTPUT [JPEG_QUALITY [WIDTHxHEIGHT]]
// A size scales every frame to it (averaging the clip's pixels under each
// one): a clip larger than its tile on screen costs its decoding every frame.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/platform/atomic_file.h"
#include "engine/platform/frame_pack.h"
#include "tools/clip_reader.h"

namespace {

// A promo clip is a few seconds; a pass that never ends is a broken clip.
constexpr int kMaxFrames = 2000;
constexpr double kStepSeconds = 1.0 / 240.0;

// Each output pixel is the mean of the source pixels it covers, weighted by
// how much of each it covers (a box filter): no aliasing when shrinking.
std::vector<uint8_t> Shrink(const std::vector<uint8_t>& rgba, int w, int h, int outW, int outH) {
    std::vector<uint8_t> out(size_t(outW) * outH * 4);
    const double sx = double(w) / outW, sy = double(h) / outH;
    for (int oy = 0; oy < outH; ++oy) {
        const double y0 = oy * sy, y1 = y0 + sy;
        for (int ox = 0; ox < outW; ++ox) {
            const double x0 = ox * sx, x1 = x0 + sx;
            double sum[4] = {0, 0, 0, 0}, area = 0;
            for (int y = int(y0); y < std::min(h, int(std::ceil(y1))); ++y) {
                const double wy = std::min(y1, y + 1.0) - std::max(y0, double(y));
                for (int x = int(x0); x < std::min(w, int(std::ceil(x1))); ++x) {
                    const double wgt = wy * (std::min(x1, x + 1.0) - std::max(x0, double(x)));
                    const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += wgt * p[c];
                    area += wgt;
                }
            }
            uint8_t* q = &out[(size_t(oy) * outW + ox) * 4];
            for (int c = 0; c < 4; ++c) q[c] = uint8_t(std::lround(sum[c] / area));
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: frame_pack_gen CLIP OUTPUT [JPEG_QUALITY [WIDTHxHEIGHT]]\n");
        return 2;
    }
    const int quality = argc >= 4 ? std::atoi(argv[3]) : 80;
    if (quality < 1 || quality > 100) {
        std::fprintf(stderr, "frame_pack_gen: JPEG quality %s is not 1..100\n", argv[3]);
        return 2;
    }
    int outW = 0, outH = 0;
    if (argc == 5 && (std::sscanf(argv[4], "%dx%d", &outW, &outH) != 2 || outW < 1 || outH < 1 || outW > 4096 || outH > 4096)) {
        std::fprintf(stderr, "frame_pack_gen: size %s is not WIDTHxHEIGHT\n", argv[4]);
        return 2;
    }
    pip::gen::ClipReader decoder;
    if (!decoder.Open(argv[1])) {
        std::fprintf(stderr, "frame_pack_gen: %s\n", decoder.Error().c_str());
        return 1;
    }
    decoder.FrameChanged();
    std::vector<std::vector<uint8_t>> frames{decoder.CurrentFrame()};
    // Small steps, so no frame is skipped; the pass ends when the playhead wraps.
    double previous = decoder.PlayheadSeconds();
    for (int steps = 0; steps < kMaxFrames * 240; ++steps) {
        decoder.Advance(kStepSeconds);
        if (decoder.PlayheadSeconds() < previous) break;
        previous = decoder.PlayheadSeconds();
        if (decoder.FrameChanged()) frames.push_back(decoder.CurrentFrame());
        if (static_cast<int>(frames.size()) > kMaxFrames) {
            std::fprintf(stderr, "frame_pack_gen: %s has more than %d frames\n", argv[1], kMaxFrames);
            return 1;
        }
    }
    const double seconds = decoder.DurationSeconds();
    if (!(seconds > 0)) {
        std::fprintf(stderr, "frame_pack_gen: %s: no length known after one pass\n", argv[1]);
        return 1;
    }
    if (outW > decoder.Width() || outH > decoder.Height()) {
        std::fprintf(stderr, "frame_pack_gen: %s is %dx%d; frames are only ever made smaller\n", argv[1], decoder.Width(),
                     decoder.Height());
        return 1;
    }
    if (outW > 0 && (outW != decoder.Width() || outH != decoder.Height()))
        for (auto& f : frames) f = Shrink(f, decoder.Width(), decoder.Height(), outW, outH);
    else
        outW = decoder.Width(), outH = decoder.Height();
    eng::FramePackLayout layout{outW, outH, static_cast<double>(frames.size()) / seconds};
    std::string error;
    auto pack = eng::EncodeFramePack(layout, frames, quality, error);
    if (!pack) {
        std::fprintf(stderr, "frame_pack_gen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    error = eng::WriteFileAtomically(argv[2], *pack);
    if (!error.empty()) {
        std::fprintf(stderr, "frame_pack_gen: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu frames at %.3g per second, %zu bytes\n", argv[2], frames.size(), layout.framesPerSecond,
                pack->size());
    return 0;
}
