// Writes the promo clips into the folder given on the command line. Run by
// the build; the clips are drawn here, nothing is copied in.
#include <cstdio>
#include <filesystem>

#include "tools/promo_frames.h"
#include "tools/video_encoder.h"

namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;
constexpr int kFramesPerSecond = 24;
constexpr int kFrames = kFramesPerSecond * 5 / 2; // 2.5 s

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: promo_gen OUTPUT_FOLDER\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::vector<uint8_t> rgba;
    for (const auto& clip : pip::gen::PromoClips()) {
        std::string path = (folder / clip.fileName).string();
        pip::gen::VideoEncoder encoder;
        bool ok = encoder.Open(path, kWidth, kHeight, kFramesPerSecond);
        for (int i = 0; ok && i < kFrames; ++i) {
            pip::gen::DrawPromoFrame(clip.style, static_cast<float>(i) / kFramesPerSecond, kWidth, kHeight, rgba);
            ok = encoder.AddFrame(rgba);
        }
        ok = ok && encoder.Finish();
        if (!ok) {
            std::fprintf(stderr, "promo_gen: %s: %s\n", path.c_str(), encoder.Error().c_str());
            return 1;
        }
    }
    return 0;
}
