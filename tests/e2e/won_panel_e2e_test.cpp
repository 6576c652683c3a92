// A won level through the authored scene, played by the autoplay bot through
// the pointer, once with each finale: what the player reads from the end of
// the tapping to the panel closing. The tapping prompt and gauge leave with
// the tapping; the won panel opens with the coins the level earned (after the
// character's finale, the coins already credited to the total); the wheel's
// pill shows them while the pointer swings, and the product once it stops,
// long enough to be read before the panel closes; the hint to stop the wheel
// leaves when it stops.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/autoplay/bot.h"
#include "app/engine_link.h"
#include "app/game_host.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/render/screen_view.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/text.h"
#include "game/character/character_control.h"
#include "game/flow/general_number_text.h"
#include "game/flow/score_manager.h"
#include "game/flow/short_scale.h"
#include "game/runner/player_controller.h"
#include "game/ui/ui_manager.h"

namespace pip {
namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

class WonPanel : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        dataDir_ = (fs::temp_directory_path() / ("pipdash_won_" + std::to_string(::getpid()))).string();
        fs::create_directories(dataDir_);
        LinkEngineComponents();
        Options o;
        o.headless = true;
        o.seed = 1;
        o.seedGiven = true;
        o.dataDir = dataDir_;
        o.endSegment = GetParam();
        host_ = std::make_unique<GameHost>();
        std::string error;
        ASSERT_TRUE(host_->Start(o, {PIPDASH_ASSETS_DIR, PIPDASH_GENERATED_DIR}, nullptr, error, {},
                                 /*memoryOnlyPrefs=*/true))
            << error;
        input_.SetScreenSize({540, 960});
        bot_ = std::make_unique<Bot>(input_, BotOptions{});
    }
    void TearDown() override {
        bot_.reset();
        host_.reset();
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }

    eng::World& world() { return host_->world(); }
    eng::Object* Ui(const std::string& path) { return world().Find("Canvas")->FindChild(path); }
    std::string TextOf(const std::string& path) { return Ui(path)->GetComponent<eng::Text>()->text; }
    void Frame() {
        eng::RunFrame(world(), kFrame, &input_);
        // The bot plays by what the frame shows.
        eng::SeeScreen(world(), {540, 960}, view_);
        bot_->AfterFrame(view_, kFrame);
    }

    std::unique_ptr<GameHost> host_;
    eng::ScriptedInputBackend input_;
    std::unique_ptr<Bot> bot_;
    eng::ScreenView view_;
    std::string dataDir_;
};

TEST_P(WonPanel, TheTappingLeavesWithItsPhaseAndThePanelShowsWhatTheLevelEarned) {
    const bool characterFinale = std::string(GetParam()) == "finale";
    eng::Object* wonPanel = Ui("WonPanel");
    eng::Object* gauge = Ui("TapGauge");
    const double totalBefore = ScoreManager::Instance.Get()->totalMoney;

    // Through the finale's tapping to the won panel.
    bool tapped = false, tappingOver = false;
    for (int f = 0; f < 150 * 60 && !wonPanel->activeInHierarchy(); ++f) {
        Frame();
        ASSERT_FALSE(Ui("LostPanel")->activeInHierarchy()) << "the bot lost the level";
        eng::Object* player = world().Find("Player");
        if (!player) continue;
        const bool tapping = characterFinale ? player->GetComponent<CharacterControl>()->startEndTaping
                                             : player->GetComponent<PlayerController>()->startEndTaping;
        if (tapping) tapped = true;
        if (tapped && !tapping) tappingOver = true;
        if (tappingOver) ASSERT_FALSE(gauge->activeInHierarchy()) << "the tap gauge outstays its phase";
    }
    ASSERT_TRUE(wonPanel->activeInHierarchy());
    ASSERT_TRUE(tappingOver);

    // The panel opens with the level's coins.
    const ScoreManager& ledger = *ScoreManager::Instance.Get();
    const double earned = ledger.currentStageMoney;
    ASSERT_GT(earned, 0.0);
    EXPECT_EQ(TextOf("WonPanel/EarnedPill/StageMoney"), ShortScale::ParseDouble(earned, 3, 1000000.0, true));
    if (characterFinale) EXPECT_DOUBLE_EQ(ledger.totalMoney, totalBefore + earned) << "credited by the finale";
    EXPECT_EQ(TextOf("WonPanel/MultipliedPill/MultipliedStageMoney"), GeneralNumberText(earned));
    EXPECT_TRUE(Ui("WonPanel/WheelHint")->activeInHierarchy());

    // The bot stops the wheel and claims; the product stays readable a while.
    UIManager* ui = world().FindObjectsOfType<UIManager>().front();
    double stoppedAt = -1;
    for (int f = 0; f < 20 * 60 && wonPanel->activeInHierarchy(); ++f) {
        Frame();
        if (!ui->isLuckWheelClicked || !wonPanel->activeInHierarchy()) continue;
        if (stoppedAt < 0) stoppedAt = world().time.unscaledTime;
        EXPECT_FALSE(Ui("WonPanel/WheelHint")->activeInHierarchy()) << "the hint outstays the swing";
        EXPECT_GE(ui->multipliedMoney, 2 * earned);
        EXPECT_EQ(TextOf("WonPanel/MultipliedPill/MultipliedStageMoney"), GeneralNumberText(ui->multipliedMoney));
    }
    ASSERT_GE(stoppedAt, 0.0) << "the wheel was never stopped";
    ASSERT_FALSE(wonPanel->activeInHierarchy()) << "the panel never closed";
    EXPECT_GE(world().time.unscaledTime - stoppedAt, 1.0) << "the product must be seen before the panel closes";
}

INSTANTIATE_TEST_SUITE_P(BothFinales, WonPanel, ::testing::Values("finale", "dominos"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace pip
