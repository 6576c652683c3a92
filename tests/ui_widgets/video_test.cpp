// A promo clip made by the build plays onto an interface image.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/video_player.h"
#include "tests/ui_widgets/ui_scene.h"

namespace eng {
namespace {

struct VideoScene : testing::UiScene {
    Image* screen = nullptr;
    VideoPlayer* player = nullptr;

    explicit VideoScene(const std::string& file) {
        screen = &ImageWidget("Promo", nullptr, {0, 0}, {540, 960});
        player = &screen->object().AddComponent<VideoPlayer>();
        player->clip.asset = std::make_shared<VideoClip>(VideoClip{"promo", file});
    }
};

const std::string kClip = PIPDASH_GENERATED_VIDEO "/promo_spin.frames";

TEST(UiVideo, AClipPlaysOntoItsImageAndFollowsGameTime) {
    VideoScene s(kClip);
    s.Frame();
    ASSERT_EQ(s.player->error(), "");
    ASSERT_TRUE(s.player->isPlaying());
    const Sprite* frame = s.screen->sprite.get();
    ASSERT_NE(frame, nullptr) << "the first frame shows at once";
    EXPECT_GT(frame->size.x, 0);
    EXPECT_EQ(frame->pixels.rgba.size(), size_t(frame->size.x) * size_t(frame->size.y) * 4);

    uint32_t v = frame->version;
    s.Frames(30); // half a second: about a dozen frames of the clip
    EXPECT_GE(frame->version, v + 8);

    // A paused game pauses the clip; a paused player too.
    s.world.time.timeScale = 0.0f;
    v = frame->version;
    s.Frames(30);
    EXPECT_EQ(frame->version, v);
    s.world.time.timeScale = 1.0f;
    s.player->Pause();
    s.Frames(30);
    EXPECT_EQ(frame->version, v);
    s.player->Play();
    s.Frames(10);
    EXPECT_GT(frame->version, v);

    // Looping: after several passes it is still going.
    s.Frames(600);
    EXPECT_TRUE(s.player->isPlaying());
    v = frame->version;
    s.Frames(10);
    EXPECT_GT(frame->version, v);

    // Once through only: it stops on its last frame.
    s.player->loop = false;
    s.player->clip.asset = std::make_shared<VideoClip>(VideoClip{"again", kClip});
    s.Frames(600);
    EXPECT_FALSE(s.player->isPlaying());
    EXPECT_GT(s.player->playheadSeconds(), 1.0);
}

TEST(UiVideo, AMissingFileLeavesTheImageAloneAndSaysSoOnce) {
    LogCapture log;
    VideoScene s(PIPDASH_GENERATED_VIDEO "/no_such_clip.frames");
    s.Frames(5);
    EXPECT_FALSE(s.player->isPlaying());
    EXPECT_NE(s.player->error().find("no_such_clip"), std::string::npos) << s.player->error();
    EXPECT_FALSE(s.screen->sprite);
    int lines = 0;
    for (const std::string& l : log.Lines()) lines += l.find("no_such_clip") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// Every level reload rebuilds the interface: the next player of a looping clip
// goes on with the decoder and picture the last one left, rather than opening
// the file again; a once-through player and Stop still start from the top.
TEST(UiVideo, ALoopingClipGoesOnInTheNextPlayerOfIt) {
    testing::UiScene s;
    auto clip = std::make_shared<VideoClip>(VideoClip{"promo", kClip});
    auto addPlayer = [&](const std::string& name, bool loop) {
        Image& image = s.ImageWidget(name, nullptr, {0, 0}, {540, 960});
        auto& player = image.object().AddComponent<VideoPlayer>();
        player.loop = loop;
        player.clip.asset = clip;
        return &player;
    };
    VideoPlayer* first = addPlayer("First", true);
    s.Frames(30);
    ASSERT_TRUE(first->isPlaying());
    const double leftAt = first->playheadSeconds();
    ASSERT_GT(leftAt, 0.3);
    const Sprite* picture = first->object().GetComponent<Image>()->sprite.get();
    s.world.Destroy(&first->object());
    s.Frame();
    ASSERT_TRUE(clip->idle) << "the looping clip keeps its decoder when its player goes";

    VideoPlayer* next = addPlayer("Next", true);
    s.Frame();
    EXPECT_TRUE(next->isPlaying());
    EXPECT_FALSE(clip->idle) << "taken over, not shared";
    EXPECT_EQ(next->object().GetComponent<Image>()->sprite.get(), picture) << "the same picture shows at once";
    EXPECT_GT(next->playheadSeconds(), leftAt) << "goes on where the last player was";
    next->Stop();
    EXPECT_EQ(next->playheadSeconds(), 0.0) << "Stop still rewinds";

    s.world.Destroy(&next->object());
    s.Frame();
    ASSERT_TRUE(clip->idle);
    VideoPlayer* once = addPlayer("Once", false);
    s.Frame();
    EXPECT_TRUE(once->isPlaying());
    EXPECT_LT(once->playheadSeconds(), 0.1) << "a once-through player starts from the top";
    EXPECT_TRUE(clip->idle) << "and leaves the idle decoder alone";
}

} // namespace
} // namespace eng
