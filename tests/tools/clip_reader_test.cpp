#include "tools/clip_reader.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

#include "tests/platform/temp_folder.h"

namespace {

// The clip as promo_gen wrote it, before frame_pack_gen turned it into frames.

const std::string kClip = PIPDASH_GENERATED_DIR "/video/promo_bounce.mp4";

TEST(ClipReader, FirstFrameIsAPictureAtTheClipsSize) {
    pip::gen::ClipReader video;
    ASSERT_TRUE(video.Open(kClip)) << video.Error();
    EXPECT_EQ(video.Width(), 270);
    EXPECT_EQ(video.Height(), 480);
    const auto& rgba = video.CurrentFrame();
    ASSERT_EQ(rgba.size(), 270u * 480u * 4u);
    EXPECT_TRUE(video.FrameChanged());
    EXPECT_FALSE(video.FrameChanged());
    // A drawn scene, not a blank or a single colour: many distinct colours,
    // and fully opaque.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        colours.insert((rgba[i] >> 4) << 8 | (rgba[i + 1] >> 4) << 4 | (rgba[i + 2] >> 4));
        ASSERT_EQ(rgba[i + 3], 255);
    }
    EXPECT_GT(colours.size(), 20u);
}

TEST(ClipReader, AdvancesFrameByFrameAndLoops) {
    pip::gen::ClipReader video;
    ASSERT_TRUE(video.Open(kClip)) << video.Error();
    std::vector<uint8_t> first = video.CurrentFrame();
    video.Advance(0.5);
    EXPECT_TRUE(video.FrameChanged());
    EXPECT_NE(video.CurrentFrame(), first) << "the picture moves";
    EXPECT_EQ(video.FramesShown(), 13) << "frames 0..12 at 24 fps";

    // Play through the end in frame-sized steps: the playhead wraps and the
    // clip's first picture comes back.
    for (int i = 0; i < 61; ++i) video.Advance(1.0 / 30);
    EXPECT_NEAR(video.DurationSeconds(), 2.5, 1e-6);
    EXPECT_NEAR(video.PlayheadSeconds(), 0.5 + 61.0 / 30 - 2.5, 1e-6);
    EXPECT_EQ(video.CurrentFrame(), first);

    // A long pause (an app in the background) does not spin through passes.
    video.Advance(3600.0);
    EXPECT_LT(video.PlayheadSeconds(), video.DurationSeconds());
}

TEST(ClipReader, MissingOrBrokenFilesGiveAClearError) {
    pip_test::TempFolder folder;
    folder.Write("broken.mp4", std::string(4096, '\x42'));
    for (std::string path : {folder.File("missing.mp4"), folder.File("broken.mp4")}) {
        pip::gen::ClipReader video;
        EXPECT_FALSE(video.Open(path));
        EXPECT_FALSE(video.IsOpen());
        EXPECT_NE(video.Error().find(path), std::string::npos) << video.Error();
        video.Advance(1.0); // a closed decoder ignores time
        EXPECT_TRUE(video.CurrentFrame().empty());
    }
}

} // namespace
