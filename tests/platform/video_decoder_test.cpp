#include "engine/platform/video_decoder.h"
#include "engine/platform/frame_pack.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

#include "tests/platform/temp_folder.h"

namespace {

// The clip as the game plays it: the frames the build decoded from the promo.
const std::string kClip = PIPDASH_GENERATED_DIR "/video/promo_bounce.frames";

TEST(VideoDecoder, FirstFrameIsAPictureAtTheClipsSize) {
    eng::VideoDecoder video;
    ASSERT_TRUE(video.Open(kClip)) << video.Error();
    // The promo tile's size on the 1080-wide interface (the clip is 270 x 480).
    EXPECT_EQ(video.Width(), 200);
    EXPECT_EQ(video.Height(), 356);
    const auto& rgba = video.CurrentFrame();
    ASSERT_EQ(rgba.size(), 200u * 356u * 4u);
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

TEST(VideoDecoder, AdvancesFrameByFrameAndLoops) {
    eng::VideoDecoder video;
    ASSERT_TRUE(video.Open(kClip)) << video.Error();
    std::vector<uint8_t> first = video.CurrentFrame();
    video.Advance(0.5);
    EXPECT_TRUE(video.FrameChanged());
    EXPECT_NE(video.CurrentFrame(), first) << "the picture moves";
    EXPECT_EQ(video.FramesShown(), 2) << "only the picture due at 0.5 s (frame 12 at 24 fps) is decoded, not the ones passed";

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

// The picture after the one shown is decoded ahead, on another thread: what
// shows must still be exactly the picture the playhead is on, whether the
// clip moves on one picture at a time, jumps, or wraps.
TEST(VideoDecoder, EveryPictureShownIsTheOneThePlayheadIsOn) {
    eng::FramePack pack;
    std::string error;
    ASSERT_TRUE(pack.Load(kClip, error)) << error;
    const double fps = pack.Layout().framesPerSecond;
    eng::VideoDecoder video;
    ASSERT_TRUE(video.Open(kClip)) << video.Error();
    // A quarter of a picture, a picture and a bit, a jump of a dozen, then on.
    const double steps[] = {0.25 / fps, 1.1 / fps, 1.0 / fps, 12.3 / fps, 1.0 / fps, 1.0 / fps, 0.6 / fps, 0.6 / fps};
    std::vector<uint8_t> expected;
    for (int round = 0; round < 20; ++round) {
        for (double step : steps) {
            video.Advance(step);
            const int index = static_cast<int>(video.PlayheadSeconds() * fps);
            ASSERT_TRUE(pack.DecodeFrame(index, expected));
            ASSERT_EQ(video.CurrentFrame(), expected) << "picture " << index << " at " << video.PlayheadSeconds() << " s";
        }
    }
}

TEST(VideoDecoder, MissingOrBrokenFilesGiveAClearError) {
    pip_test::TempFolder folder;
    folder.Write("broken.frames", std::string(4096, '\x42'));
    for (std::string path : {folder.File("missing.frames"), folder.File("broken.frames")}) {
        eng::VideoDecoder video;
        EXPECT_FALSE(video.Open(path));
        EXPECT_FALSE(video.IsOpen());
        EXPECT_NE(video.Error().find(path), std::string::npos) << video.Error();
        video.Advance(1.0); // a closed decoder ignores time
        EXPECT_TRUE(video.CurrentFrame().empty());
    }
}

} // namespace
