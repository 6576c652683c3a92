// The interface hears the floors below it only through the game's events:
// each event lands on its operation, the gauges answer the one question
// asked, a disabled interface hears nothing, and a section left unfinished
// takes the domino panel only while the panel is still that section's.
#include <gtest/gtest.h>

#include "game/dominos/missing_part_generator.h"
#include "game/flow/game_events.h"
#include "tests/game_ui/ui_scene.h"

namespace pip::test {
namespace {

// Raises the game's events and checks what the loaded interface does with them. Orders such as a
// level number or a gauge change go one way through the hub and are read back from the widgets.
// Questions come back as optionals, which are empty when no enabled interface is there to answer.
// The last test raises section events in pairs, since the panel's fate depends on which section
// was shown last.
TEST(UiEvents, EachEventLandsOnItsOperation) {
    UiScene scene;
    scene.Load();
    UIManager& ui = scene.ui();
    GameEvents& events = GameEvents::Of(scene.world);

    events.onLevelNumber.Raise(12);
    EXPECT_EQ(ui.currentLevelText.Get()->text, "Level 12");
    events.onStageMoney.Raise(7.0);
    // The amount is raised as a double but shown without decimals, and the label keeps a trailing
    // space.
    EXPECT_EQ(ui.money.Get()->text, "7 ") << "the coin box shows the level's money while it runs";

    eng::Image& tap = *ui.progressImage.Get();
    // Starting at half leaves room both ways, so no clamping hides a wrong amount: 0.5 + 0.25 =
    // 0.75, then 0.75 - 0.5 = 0.25.
    tap.SetFillAmount(0.5f);
    events.onTapGaugeUp.Raise(0.25f);
    EXPECT_FLOAT_EQ(tap.fillAmount(), 0.75f);
    events.onTapGaugeDown.Raise(0.5f);
    EXPECT_FLOAT_EQ(tap.fillAmount(), 0.25f);

    // The panel must be off beforehand, or finding it on after the event would prove nothing.
    ASSERT_FALSE(scene.Obj(ui.gameOverLostPanel).activeSelf());
    events.onLevelLost.Raise();
    EXPECT_TRUE(scene.Obj(ui.gameOverLostPanel).activeSelf());
}

TEST(UiEvents, TheGaugesAnswerOnlyTheQuestionAsked) {
    UiScene scene;
    scene.Load();
    UIManager& ui = scene.ui();
    GameEvents& events = GameEvents::Of(scene.world);
    ui.BrainScale.Get()->SetFillAmount(0.4f);
    eng::Image& tap = *ui.progressImage.Get();

    EXPECT_TRUE(events.InterfaceListens());
    EXPECT_EQ(events.BrainScale(), std::optional<float>(0.4f));
    tap.SetFillAmount(0.97f);
    // Empty is asked before full because the full question writes to the gauge: at 0.97 it raises
    // the fill to 1.0, and the untouched value could no longer be seen.
    EXPECT_EQ(events.TapGaugeEmpty(), std::optional<bool>(false));
    EXPECT_FLOAT_EQ(tap.fillAmount(), 0.97f) << "asking whether it is empty leaves a nearly full gauge alone";
    EXPECT_EQ(events.TapGaugeFull(), std::optional<bool>(true));
    EXPECT_FLOAT_EQ(tap.fillAmount(), 1.0f) << "asking whether it is full snaps it, as the gauge always did";
    tap.SetFillAmount(0.005f);
    EXPECT_EQ(events.TapGaugeEmpty(), std::optional<bool>(true));

    ui.SetEnabled(false);
    EXPECT_FALSE(events.InterfaceListens());
    // An empty optional is distinct from 0.0, so a caller can tell a silent interface from a brain
    // scale at zero.
    EXPECT_EQ(events.BrainScale(), std::nullopt);
    events.onLevelNumber.Raise(3);
    EXPECT_NE(ui.currentLevelText.Get()->text, "Level 3") << "a disabled interface hears nothing";
}

TEST(UiEvents, ASectionLeftUnfinishedTakesThePanelOnlyIfItIsStillThatSections) {
    UiScene scene;
    eng::Object* panel = nullptr;
    // The panel is captured by reference because it is created only when the hook runs; the rows
    // below use the pointer it leaves behind.
    scene.wire = [&panel](eng::World& w, UIManager& u) {
        panel = w.CreateObject("DominosPanel");
        u.dominosPanel = panel;
    };
    scene.Load();
    eng::World& w = scene.world;
    GameEvents& events = GameEvents::Of(w);
    MissingPartGenerator& earlier = w.CreateObject("EarlierSection")->AddComponent<MissingPartGenerator>();
    MissingPartGenerator& later = w.CreateObject("LaterSection")->AddComponent<MissingPartGenerator>();

    const struct {
        const char* what;
        // Sections are compared by identity. In the second row the panel has moved on to the later
        // section, so leaving the earlier one must not close it.
        MissingPartGenerator* shown; // the section the panel serves
        MissingPartGenerator* left;  // the section the runner leaves
        bool panelStays;
    } rows[] = {
        {"the panel's own section", &earlier, &earlier, false},
        {"a section the panel no longer serves", &later, &earlier, true},
    };
    for (const auto& row : rows) {
        // The first row ends with the panel hidden, so each row switches it on again before
        // raising its events.
        panel->SetActive(true);
        events.onDominoSection.Raise(&row.shown->object());
        events.onDominoSectionLeft.Raise(&row.left->object());
        EXPECT_EQ(panel->activeSelf(), row.panelStays) << row.what;
    }
}

} // namespace
} // namespace pip::test
