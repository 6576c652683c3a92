// Turns a clip into a frame pack (engine/platform/frame_pack.h), the form the
// game plays clips in (desktop and page alike): every frame the clip shows in
// one pass, decoded here with FFmpeg, which only the build needs.
//   frame_pack_gen CLIP OUTPUT [JPEG_QUALITY]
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: frame_pack_gen CLIP OUTPUT [JPEG_QUALITY]\n");
        return 2;
    }
    const int quality = argc == 4 ? std::atoi(argv[3]) : 80;
    if (quality < 1 || quality > 100) {
        std::fprintf(stderr, "frame_pack_gen: JPEG quality %s is not 1..100\n", argv[3]);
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
    eng::FramePackLayout layout{decoder.Width(), decoder.Height(), static_cast<double>(frames.size()) / seconds};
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
