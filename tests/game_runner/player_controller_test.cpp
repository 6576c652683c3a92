// The runner controller's phases: the ground check, a domino section (think,
// creep, celebrate, resume), the domino finale (tapping, wobble, toppling,
// run-out) and the level-end dance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "controller_scene.h"

namespace pip {
namespace {

using test::ControllerScene;
using test::kDt;

// The four camera priorities as one value, so a single comparison shows which rig is in front. The
// scene starts at 20/10/0/0.
struct Priorities {
    int intro, game, puzzle, win;
    bool operator==(const Priorities&) const = default;
};

Priorities PrioritiesOf(const ControllerScene& s) {
    return {s.camIntro->priority, s.camGame->priority, s.camPuzzle->priority, s.camWin->priority};
}

// Lets gtest print a mismatch as, for example, 0/0/10/0 instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Priorities& p) {
    return os << p.intro << "/" << p.game << "/" << p.puzzle << "/" << p.win;
}

struct LossCase {
    std::string name;
    bool started;
    bool dancing;
};

TEST(PlayerController, LeavingTheGroundLosesInAnyPhase) {
    const std::vector<LossCase> cases = {
        {"before the tap to start", false, false},
        {"while running", true, false},
        {"during the dance", true, true},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerScene s;
        if (c.started) s.StartPlay();
        s.Frames(2);
        // Guards the case: a scene that had already lost here would make the final checks pass for
        // the wrong reason.
        ASSERT_FALSE(s.controller->isGameOver);
        if (c.dancing) {
            eng::Object* end = s.Tagged("LevelEnd", "LevelEnd");
            // The dance moves the model under a child of the level end, so the tagged object is
            // given one.
            s.world.CreateObject("Stand", end);
            s.pc->OnTriggerEnter(*s.physics.Trigger(end, 1.0f));
            s.Seconds(1);
        }
        // Switching the ground object off takes its collider away, so the ground check finds
        // nothing under the runner.
        s.ground->SetActive(false);
        s.Frames(2);
        EXPECT_TRUE(s.controller->isGameOver);
        EXPECT_TRUE(s.animator->GetBool("Falling"));
    }
}

TEST(PlayerController, ARunnerOffTheGroundOnItsFirstFrameLosesAtOnce) {
    ControllerScene s;
    // Removed before the first frame, so there is no earlier grounded frame to rely on, and the
    // loss must come without a start.
    s.ground->SetActive(false);
    s.Frames(1);
    EXPECT_TRUE(s.controller->isGameOver);
    EXPECT_FALSE(s.controller->isGameStarted);
}

TEST(PlayerController, ADominoSectionStopsThinksCreepsCelebratesAndResumes) {
    ControllerScene s(8.0f);
    s.StartPlay();
    s.Frames(1);
    // The controller has noted the follower's speed by now. The section changes the speed several
    // times and must end on this value.
    ASSERT_FLOAT_EQ(s.pc->originalMovementSpeed, 8.0f);
    // Placed 2 units off the centre line, so the return to the centre during the pause can be
    // seen.
    s.player->transform().SetLocalPosition({2, 0, 0});

    s.pc->DisableSideMovement();
    s.pc->HalfMovementSpeed();
    EXPECT_FALSE(s.follower->canMoveSideWays);
    EXPECT_FLOAT_EQ(s.follower->speed, 0);
    EXPECT_TRUE(s.animator->GetBool("Think"));
    EXPECT_EQ(PrioritiesOf(s), (Priorities{0, 0, 10, 0}));

    // The thinking pause is bracketed: not over at 1.7 s, over by 1.85 s.
    s.Seconds(1.7f);
    EXPECT_FALSE(s.dominosPanel->activeSelf());
    EXPECT_FLOAT_EQ(s.follower->speed, 0);
    EXPECT_NEAR(s.SideOffset(), 0.0f, 1e-4f); // back on the centre line
    s.Seconds(0.15f);
    EXPECT_TRUE(s.dominosPanel->activeSelf());
    EXPECT_FALSE(s.animator->GetBool("Think"));
    // The creep runs at 2, a quarter of the original 8.
    EXPECT_FLOAT_EQ(s.follower->speed, 2.0f);
    EXPECT_FALSE(s.follower->canMoveSideWays);

    // Leaving the puzzle is raised through the event hub, as the controller listens there. It
    // stops the runner again and hands the view back to the game camera.
    GameEvents::current->ExsitDominosPuzzle();
    EXPECT_FLOAT_EQ(s.follower->speed, 0);
    EXPECT_TRUE(s.animator->GetBool("Victory"));
    EXPECT_EQ(PrioritiesOf(s), (Priorities{0, 10, 0, 0}));
    // Bracketed like the pause: still celebrating at 1.9 s, running again by 2.05 s.
    s.Seconds(1.9f);
    EXPECT_TRUE(s.dominosPanel->activeSelf());
    EXPECT_FLOAT_EQ(s.follower->speed, 0);
    s.Seconds(0.15f);
    EXPECT_FALSE(s.animator->GetBool("Victory"));
    EXPECT_FALSE(s.dominosPanel->activeSelf());
    EXPECT_FLOAT_EQ(s.follower->speed, 8.0f);
    EXPECT_TRUE(s.follower->canMoveSideWays);

    // Side movement works again.
    s.input.Down({500, 100});
    s.Frames(1);
    // A drag of 50 pixels at 0.01 units each gives the 0.5 expected below.
    s.input.Move({550, 100});
    s.Frames(1);
    EXPECT_NEAR(s.SideOffset(), 0.5f, 1e-4f);
}

// Starts the finale and runs its 1 s pause; the gauge is up at 0.7.
void EnterFinale(ControllerScene& s, eng::Object*& rotator) {
    // The rotator stands away from the route, so the contact is made by calling OnTriggerEnter by
    // hand.
    rotator = s.Tagged("Rotator", "DominoRotator");
    eng::LogCapture log;
    s.pc->OnTriggerEnter(*s.physics.Trigger(rotator, 1.0f));
    EXPECT_EQ(log.Count("Hit DominoRotator"), 1);
    s.Seconds(1.0f);
    // Two spare frames, so that the end of the pause does not hang on rounding in the summed time.
    s.Frames(2);
    // A fatal gtest assertion needs a function returning void, which is why the rotator comes back
    // through a reference. It leaves only this helper, not the calling test.
    ASSERT_TRUE(s.pc->startEndTaping);
}

struct RateCase {
    int framesPerTap; // at 60 frames a second
    bool rises;
};

TEST(PlayerController, TheFinaleGaugeRisesOnlyAboveTwoAndAHalfTapsASecond) {
    // Measured from just before one tap to just before the fifth after it:
    // four whole periods of gain and loss.
    const std::vector<RateCase> cases = {{30, false}, {25, false}, {24, false}, {20, true}, {15, true}};
    for (const RateCase& c : cases) {
        SCOPED_TRACE("a tap every " + std::to_string(c.framesPerTap) + " frames");
        ControllerScene s;
        s.StartPlay();
        s.Frames(1);
        eng::Object* rotator = nullptr;
        EnterFinale(s, rotator);
        std::vector<float> beforeTap;
        // The upper bound is included, so six readings are taken, at indices 0 to 5.
        for (int f = 0; f <= 5 * c.framesPerTap; ++f) {
            if (f % c.framesPerTap == 0) {
                // Read before the tap, so that each reading falls at the same point of its period.
                beforeTap.push_back(s.gauge->fillAmount());
                s.Tap();
            }
            s.Frames(1);
        }
        const float change = beforeTap[5] - beforeTap[1];
        EXPECT_EQ(change > 1e-4f, c.rises) << change;
        // Four periods of gain less drain: at 20 frames 4 * (0.08 - 0.0667) = 0.053, at 30 frames
        // 4 * (0.08 - 0.1) = -0.08.
        EXPECT_NEAR(change, 4 * (0.08f - 0.2f * c.framesPerTap * kDt), 1e-4f);
    }
}

bool NearRotation(const eng::Object* o, glm::vec3 euler) {
    const glm::quat want(glm::radians(euler));
    // The absolute value accepts q and -q alike. The margin of 1e-5 allows about half a degree of
    // difference.
    return std::abs(glm::dot(o->transform().localRotation(), want)) > 1.0f - 1e-5f;
}

TEST(PlayerController, TheFinaleFiresOnceWobblesOnceAtATimeToppleAndRunsOut) {
    ControllerScene s(8.0f);
    std::vector<eng::Object*> dominos;
    for (int i = 0; i < 3; ++i) {
        eng::Object* d = s.Tagged("Domino", "RotatingDomino");
        d->transform().SetLocalEulerAngles({-90, 0, 0});
        // Overrides the place Tagged gave it, putting the three in a row on the route at z 30, 31
        // and 32.
        d->transform().SetPosition({0, 0, 30.0f + i});
        dominos.push_back(d);
    }
    s.StartPlay();
    s.Frames(1);
    eng::Object* rotator = nullptr;
    EnterFinale(s, rotator);
    // With its tag gone, the rotator no longer matches as a DominoRotator on a second contact.
    EXPECT_EQ(rotator->tag(), "Untagged");
    EXPECT_FALSE(s.animator->GetBool("Run"));
    EXPECT_FLOAT_EQ(s.follower->speed, 0);
    EXPECT_EQ(PrioritiesOf(s), (Priorities{0, 0, 0, 10}));

    // A tap starts a wobble on every domino; a tap during it adds to the
    // gauge but starts none.
    s.Tap();
    s.Frames(1);
    EXPECT_TRUE(s.pc->Isanimationrunning);
    // Taken while the wobble is running; an equal count after the next tap shows that no tween was
    // added.
    const size_t tweensInWobble = s.world.tweens.Count();
    const float before = s.gauge->fillAmount();
    s.Frames(4);
    s.Tap();
    s.Frames(1);
    EXPECT_EQ(s.world.tweens.Count(), tweensInWobble);
    // Five frames passed since the reading, four before the tap and one after: 0.08 - 5/60 * 0.2
    // is a net gain of about 0.063.
    EXPECT_NEAR(s.gauge->fillAmount(), before + 0.08f - 5 * kDt * 0.2f, 1e-4f);
    s.Seconds(0.5f);
    EXPECT_FALSE(s.pc->Isanimationrunning);
    EXPECT_TRUE(NearRotation(dominos[0], {-90, 0, 0}));

    // Fast taps fill the gauge.
    while (s.pc->startEndTaping) {
        // A tap every second frame adds 0.08 against a drain of about 0.007, so the gauge fills
        // quickly. The assertion below ends the loop if the run is lost instead.
        s.Tap();
        s.Frames(2);
        ASSERT_FALSE(s.controller->isGameOver);
    }
    EXPECT_FALSE(s.gauge->object().activeSelf()) << "the full gauge leaves with the tapping";
    const double full = s.world.time.time;
    eng::LogCapture log;
    std::vector<double> toppleTimes;
    // The limit of 5 s keeps a missing topple from hanging the test; the size check after the loop
    // then reports it.
    while (toppleTimes.size() < 3 && s.world.time.time < full + 5) {
        s.Frames(1);
        // A loop and not an if, so that several messages in one frame would each get their own
        // time.
        while (static_cast<size_t>(log.Count("Found RotatingDomino *******")) > toppleTimes.size())
            toppleTimes.push_back(s.world.time.time - full);
    }
    ASSERT_EQ(toppleTimes.size(), 3u);
    // The first topple comes 1.45 s after the gauge is full and the others follow 0.45 s apart.
    const double expected[] = {1.45, 1.9, 2.35};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(toppleTimes[i], expected[i], 2.5 * kDt) << i;
    EXPECT_EQ(PrioritiesOf(s), (Priorities{0, 10, 0, 0}));

    s.Seconds(1.0f);
    // Each topple adds a quarter turn about the domino's own X axis.
    for (eng::Object* d : dominos) EXPECT_TRUE(NearRotation(d, {0, 0, 0}));
    // The dominos are down but the runner still waits; the run-out starts within the next 1.1 s,
    // at half the original speed of 8.
    EXPECT_FLOAT_EQ(s.follower->speed, 0);
    s.Seconds(1.1f);
    EXPECT_TRUE(s.animator->GetBool("Run"));
    EXPECT_FLOAT_EQ(s.follower->speed, 4.0f);
    EXPECT_FALSE(s.follower->canMoveSideWays);
}

TEST(PlayerController, AnEmptiedFinaleGaugeLoses) {
    ControllerScene s;
    s.StartPlay();
    s.Frames(1);
    eng::Object* rotator = nullptr;
    EnterFinale(s, rotator);
    // Together with the helper's two spare frames the gauge has drained for about 3.33 s, just
    // short of the loss; the next 0.3 s carry it past.
    s.Seconds(3.3f); // 0.7 drains to 0.01 in 3.45 s
    EXPECT_FALSE(s.controller->isGameOver);
    s.Seconds(0.3f);
    EXPECT_TRUE(s.controller->isGameOver);
}

TEST(PlayerController, TheDanceShowsTheWonPanelSevenSecondsAfterTheLevelEnd) {
    ControllerScene s(8.0f);
    eng::Object* vfx = s.Tagged("EndVFX", "EndVFX");
    eng::Object* directional = s.world.CreateObject("Directional", vfx);
    eng::Object* fireworks = s.world.CreateObject("Fireworks", vfx);
    eng::Object* celeb = s.world.CreateObject("Celeb", vfx);
    // Level 4 is current, so winning must store 5 as the level to go on with.
    s.controller->currentLevel = 4;
    s.StartPlay();
    s.Frames(1);
    EXPECT_FALSE(directional->activeSelf());
    EXPECT_FALSE(fireworks->activeSelf());
    EXPECT_FALSE(celeb->activeSelf());

    // The level's score of 12 is added to the 5 already in the ledger, giving the 17 checked at
    // the end.
    s.character->levelScore = 12;
    s.ledger->currentStageMoney = 5;
    eng::Object* end = s.Tagged("LevelEnd", "LevelEnd");
    eng::Object* stand = s.world.CreateObject("Stand", end);
    stand->transform().SetLocalPosition({1, 2, 3});
    // Starts off centre, so the reset to the stand's origin is visible.
    s.model->transform().SetLocalPosition({0.5f, 0, 0});
    eng::LogCapture log;
    s.pc->OnTriggerEnter(*s.physics.Trigger(end, 1.0f));
    EXPECT_EQ(log.Count("Hit LevelEnd"), 1);
    EXPECT_EQ(s.model->parent(), stand);
    EXPECT_EQ(s.model->transform().localPosition(), glm::vec3(0));
    EXPECT_EQ(s.camGame->priority, 0);
    EXPECT_EQ(s.camPuzzle->priority, 10);

    // Kept to show that the follower does not stop for the dance: the waits below add up to 7.05
    // s, or 56.4 units at speed 8.
    const float distance = s.follower->distanceTravelled;
    // The waits add up from the contact: 0.45, 0.55, 1.05, 2.55, 6.9 and 7.05 s. Each effect is
    // checked on its own, as they come on at different times.
    s.Seconds(0.45f);
    EXPECT_FALSE(directional->activeSelf());
    s.Seconds(0.1f);
    EXPECT_TRUE(directional->activeSelf());
    EXPECT_FALSE(celeb->activeSelf());
    s.Seconds(0.5f);
    EXPECT_TRUE(celeb->activeSelf());
    EXPECT_FALSE(fireworks->activeSelf());
    s.Seconds(1.5f);
    EXPECT_TRUE(fireworks->activeSelf());
    s.Seconds(4.35f); // 6.9 s after the contact
    EXPECT_FALSE(s.wonPanel->activeSelf());
    // The level is not stored before the won panel shows, so leaving during the dance would not
    // count it.
    EXPECT_FALSE(s.prefs.HasKey("Last_Level"));
    s.Seconds(0.15f);
    EXPECT_TRUE(s.wonPanel->activeSelf());
    EXPECT_DOUBLE_EQ(s.ledger->currentStageMoney, 17.0);
    EXPECT_EQ(s.prefs.GetInt("Last_Level"), 5);
    // The rig and the Player ran on at their speed meanwhile.
    EXPECT_NEAR(s.follower->distanceTravelled - distance, 8.0f * 7.05f, 0.2f);
}

} // namespace
} // namespace pip
