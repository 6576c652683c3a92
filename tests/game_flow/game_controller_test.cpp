// The level's flow: the level number and the track length, the tap to start,
// the once-only game-over sequence with its slow motion, the next level
// stored at once and a fresh level starting with no stage money.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/camera/camera_rig.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/platform/feedback_player.h"
#include "engine/platform/preference_store.h"
#include "engine/time/frame_loop.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_events.h"
#include "game/flow/score_manager.h"
#include "game/flow/slow_mo_manager.h"
#include "game/level/level_generator.h"
#include "game/runner/path_follower.h"
#include "game/ui/ui_manager.h"
#include "tests/game_flow/flow_test_util.h"

namespace pip {
namespace {

// Sixty of these steps make one second, and the frame counts below rest on that.
constexpr float kFrame = 1 / 60.f;

// The objects of the scene that the flow talks to, built as a scene load
// builds them: every field set before anything awakes.
struct FlowScene {
    // The world owns all these objects. The pointers are good only while it lives and the object
    // has not been removed, which a duplicate controller's object is after one frame.
    GameController* gc = nullptr;
    SlowMoManager* slowMo = nullptr;
    LevelGenerator* generator = nullptr;
    UIManager* ui = nullptr;
    eng::CameraRig* camIntro = nullptr;
    eng::CameraRig* camGameplay = nullptr;
    eng::Object* lostPanel = nullptr;
    eng::Object* rig = nullptr;
    PathFollower* follower = nullptr;
    eng::Object* player = nullptr;
    eng::Object* ragdoll = nullptr;
    eng::Animator* ragdollAnimator = nullptr;

    // Builds the whole scene and awakes it before returning. Services such as the preference store
    // must be registered with the world beforehand, since the controller takes its stored level
    // while awaking and sceneLevel counts only if there is none.
    static FlowScene Build(eng::World& w, int sceneLevel = 1) {
        FlowScene s;
        // Must open before the first object is made: outside a scope a component awakes as it is
        // added, when the controller's references and level are not yet set.
        eng::World::BuildScope scope(w);
        eng::Object* root = w.CreateObject("Scene");

        eng::Object* ui = w.CreateObject("UI", root);
        s.ui = &ui->AddComponent<UIManager>();
        s.lostPanel = w.CreateObject("LostPanel", ui);
        s.ui->gameOverLostPanel = s.lostPanel;

        s.generator = &w.CreateObject("LevelGenerator", root)->AddComponent<LevelGenerator>();
        // The tested levels give lengths from 5 to 29, so a -1 still here later proves that no
        // request arrived.
        s.generator->TrackLength = -1; // the controller's request writes it
        s.slowMo = &w.CreateObject("SlowMo", root)->AddComponent<SlowMoManager>();

        s.camIntro = &w.CreateObject("CamIntro", root)->AddComponent<eng::CameraRig>();
        // The intro rig starts above the gameplay rig's 10; the tap drops it to 0, which reverses
        // the order without touching the other rig.
        s.camIntro->priority = 20;
        s.camGameplay = &w.CreateObject("CamGameplay", root)->AddComponent<eng::CameraRig>();
        s.camGameplay->priority = 10;

        s.rig = w.CreateObject("Runner", root);
        s.follower = &s.rig->AddComponent<PathFollower>();
        s.player = w.CreateObject("Player", s.rig);
        s.player->SetTag("Player");
        eng::Object* holder = w.CreateObject("RagdollHolder", s.player);
        // The holder is shifted and turned so that the ragdoll's local and world poses differ.
        // With the player at the origin the ragdoll stands at (1.5, 3, 3), while its local
        // position is (0, 1, 0.5); a detach that kept the local pose would show.
        holder->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
        holder->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        s.ragdoll = w.CreateObject("Ragdoll", holder);
        s.ragdoll->transform().SetLocalPosition({0.0f, 1.0f, 0.5f});
        s.ragdollAnimator = &s.ragdoll->AddComponent<eng::Animator>();
        // Hidden from the start, so finding it active after the game over means the sequence
        // switched it on.
        s.ragdoll->SetActive(false);

        eng::Object* flow = w.CreateObject("GameController", root);
        s.gc = &flow->AddComponent<GameController>();
        s.gc->uIManager = s.ui;
        s.gc->levelGenerator = s.generator;
        s.gc->slowMoManager = s.slowMo;
        s.gc->player = s.player;
        s.gc->ragdoll = s.ragdoll;
        s.gc->camIntro = s.camIntro;
        s.gc->camGameplay = s.camGameplay;
        s.gc->currentLevel = sceneLevel;
        w.Awaken(root);
        return s;
    }
};

TEST(GameController, TrackLengthFollowsTheLevelBands) {
    // Random rows: every value of the range shows up over many seeds, and the
    // exclusive bound never does.
    const struct { int level; int min; int max; } rows[] = {
        {1, 5, 5},     {2, 8, 8},     {3, 8, 8},     {0, 8, 8},     {-7, 8, 8},
        {4, 8, 11},    {10, 8, 11},   {11, 10, 15},  {34, 10, 15},  {35, 12, 19},
        {49, 12, 19},  {50, 15, 29},  {400, 15, 29},
    };
    eng::World w;
    auto& gc = w.CreateObject("GameController")->AddComponent<GameController>();
    for (const auto& row : rows) {
        gc.currentLevel = row.level;
        std::set<int> seen;
        for (uint64_t seed = 1; seed <= 600; ++seed) {
            // A fixed seed for each draw makes the test repeatable: a failing length fails again
            // on the next run.
            w.random.Seed(seed * 7919);
            const int length = gc.GetTrackLength();
            ASSERT_GE(length, row.min) << "level " << row.level;
            ASSERT_LE(length, row.max) << "level " << row.level;
            seen.insert(length);
        }
        // With the bounds already checked, the number of distinct lengths proves that none is
        // missing: level 4 must give 8, 9, 10 and 11, so four.
        EXPECT_EQ(static_cast<int>(seen.size()), row.max - row.min + 1) << "level " << row.level;
    }
}

TEST(GameController, CreationTakesTheStoredLevelAndKeepsTheFirstController) {
    eng::World w;
    eng::PreferenceStore prefs;
    w.services.Set<eng::PreferenceStore>(&prefs);
    {
        // Fresh install: the scene's level.
        eng::World fresh;
        eng::PreferenceStore none;
        fresh.services.Set<eng::PreferenceStore>(&none);
        // This world has its own empty store, so nothing replaces the scene's level.
        FlowScene s = FlowScene::Build(fresh, 1);
        EXPECT_EQ(s.gc->GetCurrentLevel(), 1);
        eng::RunFrame(fresh, kFrame);
        EXPECT_EQ(s.generator->TrackLength, 5) << "the first frame asked for level 1's track";
    }
    prefs.SetInt(GameController::kLevelKey, 12);
    FlowScene s = FlowScene::Build(w, 1);
    EXPECT_EQ(s.gc->GetCurrentLevel(), 12);
    // Instance is static and shared between worlds. The controller of the inner world is gone by
    // now, so this one could take the place.
    EXPECT_EQ(GameController::Instance.Get(), s.gc);

    // A second controller in the same load removes itself and asks for nothing.
    FlowScene dup = FlowScene::Build(w, 1);
    eng::Object* dupObject = &dup.gc->object();
    // The handle is taken while the object still exists. After the frame dupObject and dup.gc
    // point to a removed object, and only the handle can be asked about it.
    eng::Handle<eng::Object> dupHandle = dupObject;
    EXPECT_EQ(GameController::Instance.Get(), s.gc);
    eng::RunFrame(w, kFrame);
    EXPECT_FALSE(dupHandle.Get());
    // Only the controller's object goes; the duplicate scene's generator stays and can still be
    // read.
    EXPECT_EQ(dup.generator->TrackLength, -1);
    // Level 12 lies in the band from 10 to 15, so the request came from the stored level and not
    // from the scene's level 1, which would give 5.
    EXPECT_GE(s.generator->TrackLength, 10);
    EXPECT_LE(s.generator->TrackLength, 15);
}

TEST(GameController, PlayStartsOneAndAHalfSecondsAfterTheTap) {
    eng::World w;
    FlowScene s = FlowScene::Build(w);
    eng::RunFrame(w, kFrame);
    int raised = 0;
    double raisedAt = -1;
    s.gc->onGameStarted += [&] {
        ++raised;
        raisedAt = w.time.time;
    };

    const double tappedAt = w.time.time;
    s.gc->StartGame();
    // The camera change happens within the call; only the start of play waits.
    EXPECT_EQ(s.camIntro->priority, 0);
    EXPECT_FALSE(s.camIntro->object().activeSelf());
    EXPECT_EQ(s.camGameplay->priority, 10) << "the gameplay rig is left alone";

    eng::RunFrames(w, 88, kFrame); // 1.4667 s
    EXPECT_FALSE(s.gc->isGameStarted);
    EXPECT_EQ(raised, 0);
    // Three more frames make 91, or 1.5167 s, so the start must fall between the two checks.
    eng::RunFrames(w, 3, kFrame);
    EXPECT_TRUE(s.gc->isGameStarted);
    EXPECT_FALSE(s.gc->isGameOver);
    EXPECT_EQ(raised, 1);
    // A wait can end only on a frame, so it may run up to one frame late; the small extra covers
    // rounding.
    EXPECT_NEAR(raisedAt - tappedAt, 1.5, kFrame + 1e-6);

    // A tap once play runs changes nothing.
    s.camIntro->priority = 20;
    // The priority was put back by hand, so a second start would show as a 0. The 120 frames that
    // follow are 2 s, long enough for another 1.5 s wait to end and raise the event again.
    s.gc->StartGame();
    eng::RunFrames(w, 120, kFrame);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(s.camIntro->priority, 20);
}

TEST(GameController, GameOverRunsOnceWithItsFallAndSlowMotion) {
    eng::World w;
    eng::RecordingFeedbackPlayer feedback;
    w.services.Set<eng::FeedbackPlayer>(&feedback);
    FlowScene s = FlowScene::Build(w);
    auto death = std::make_shared<eng::FeedbackSet>();
    death->name = "death";
    s.gc->DeathVFx = eng::AssetRef<eng::FeedbackSet>{death, "death"};
    eng::RunFrame(w, kFrame);
    s.gc->StartGame();
    // 95 frames are about 1.58 s, just past the wait of 1.5 s.
    eng::RunFrames(w, 95, kFrame);
    ASSERT_TRUE(s.gc->isGameStarted);
    ASSERT_FALSE(s.lostPanel->activeSelf());

    int lost = 0;
    s.gc->onGameOverLost += [&] { ++lost; };
    // The pose is taken while the ragdoll still hangs under the player, to compare with its pose
    // once detached.
    const glm::vec3 ragdollAt = s.ragdoll->transform().position();
    const glm::quat ragdollTurn = s.ragdoll->transform().rotation();

    // Setting the flag does nothing by itself; the controller sees it in its next frame.
    s.gc->isGameOver = true;
    eng::RunFrame(w, kFrame); // the per-frame check starts the sequence
    EXPECT_TRUE(s.gc->gameOverStarted());
    EXPECT_EQ(feedback.played, std::vector<std::string>{"death"});
    EXPECT_EQ(lost, 0) << "the first step waits a frame";
    eng::RunFrame(w, kFrame);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(s.follower->speed, 0.0f);
    EXPECT_FALSE(s.player->activeSelf());
    EXPECT_EQ(s.ragdoll->parent(), nullptr);
    // This needs the detach: under the player, which is now inactive, the ragdoll could not be
    // active in the hierarchy.
    EXPECT_TRUE(s.ragdoll->activeInHierarchy());
    EXPECT_NEAR(glm::distance(s.ragdoll->transform().position(), ragdollAt), 0.0f, 1e-5f);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(s.ragdoll->transform().rotation(), ragdollTurn)), 1.0f, 1e-5f);
    EXPECT_TRUE(s.ragdollAnimator->enabled()) << "the body goes limp 0.08 s later";

    // However often it is set again, nothing starts over.
    int slowFrame = -1;
    // Twelve frames are 0.2 s, ample for the wait. If slow motion never comes, slowFrame stays -1
    // and the next check fails.
    for (int f = 0; f < 12 && slowFrame < 0; ++f) {
        s.gc->isGameOver = true;
        eng::RunFrame(w, kFrame);
        if (w.time.timeScale < 1.0f) slowFrame = f;
    }
    // 0.08 s is 4.8 frames, so the wait ends on about the fifth, index 4; the bound of 3 allows
    // one frame of slack.
    ASSERT_GE(slowFrame, 3) << "slow motion comes after the 0.08 s wait";
    EXPECT_FALSE(s.ragdollAnimator->enabled());
    EXPECT_NEAR(w.time.timeScale, 0.05f, 1e-6f);

    // The scaled 2 s run out after about 2.9 s of real time, the time scale
    // being back at 1 from 1.9 s on.
    float real = 0.0f;
    // The limit of 5 s keeps a sequence that never ends from hanging the test.
    while (!s.lostPanel->activeSelf() && real < 5.0f) {
        s.gc->isGameOver = true;
        eng::RunFrame(w, kFrame);
        // Counts the unscaled step given to the frame, so it measures real time even while the
        // time scale is 0.05.
        real += kFrame;
        // The half-frame window picks the one frame nearest to 1.95 s, which is frame 117.
        if (std::abs(real - 1.95f) < kFrame / 2) {
            EXPECT_EQ(w.time.timeScale, 1.0f);
            EXPECT_EQ(w.time.fixedDeltaTime, 0.02f);
        }
    }
    EXPECT_TRUE(s.lostPanel->activeSelf());
    // At full speed the last second, from 1.9 to 2.9, counts whole, so the slowed stretch before
    // it supplies only about one of the two scaled seconds. The tolerance is three frames.
    EXPECT_NEAR(real, 2.9f, 0.05f);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(feedback.played.size(), 1u);
}

TEST(GameController, NextLevelIsStoredAtOnce) {
    const std::string folder = test::ScratchFolder();
    int level = 0;
    {
        eng::World w;
        eng::PreferenceStore prefs;
        prefs.Open(folder);
        prefs.SetInt(GameController::kLevelKey, 4);
        w.services.Set<eng::PreferenceStore>(&prefs);
        FlowScene s = FlowScene::Build(w);
        eng::RunFrame(w, kFrame);
        eng::LogCapture log;
        s.gc->NextLevel();
        EXPECT_EQ(s.gc->GetCurrentLevel(), 5);
        EXPECT_EQ(log.Count("Now Level : 5"), 1) << "the label shows the new level";
        // The app is closed on the won panel, before any reload.
        eng::PreferenceStore reopened;
        // A second store on the same folder, opened while the first is still alive, sees only what
        // has already been written out. A level kept in memory until shutdown would be missed.
        reopened.Open(folder);
        level = reopened.GetInt(GameController::kLevelKey);
    }
    EXPECT_EQ(level, 5);
    eng::World next;
    eng::PreferenceStore prefs;
    prefs.Open(folder);
    next.services.Set<eng::PreferenceStore>(&prefs);
    // The scene says level 1 and the store says 5, so a 5 can only have been read back.
    FlowScene s = FlowScene::Build(next, 1);
    EXPECT_EQ(s.gc->GetCurrentLevel(), 5);
}

TEST(GameController, AStoredLevelOutsideTheRangeIsRepairedAndTheLastLevelRepeats) {
    constexpr int kMax = GameController::kMaxLevel;
    const struct {
        int stored;
        int played;
    } cases[] = {
        {2147483647, kMax}, {kMax + 1, kMax}, {kMax, kMax}, {7, 7}, {1, 1}, {0, 1}, {-5, 1}, {-2147483647 - 1, 1},
    };
    for (const auto& c : cases) {
        eng::World w;
        eng::PreferenceStore prefs;
        prefs.SetInt(GameController::kLevelKey, c.stored);
        w.services.Set<eng::PreferenceStore>(&prefs);
        // Opened before the build because the repair is logged while the controller awakes.
        eng::LogCapture log;
        FlowScene s = FlowScene::Build(w, 1);
        EXPECT_EQ(s.gc->GetCurrentLevel(), c.played) << c.stored;
        // No frame has run yet: the repaired value is in the store as soon as the scene is built.
        EXPECT_EQ(prefs.GetInt(GameController::kLevelKey), c.played) << "the repair is stored: " << c.stored;
        const std::string repair = "Last_Level " + std::to_string(c.stored) + " is outside 1 to " +
                                   std::to_string(kMax) + "; playing level " + std::to_string(c.played);
        EXPECT_EQ(log.Count(repair), c.stored == c.played ? 0 : 1) << c.stored;
        // A win counts on, but never past the last level.
        s.gc->NextLevel();
        // Counting goes on from the repaired level, not the stored one: a stored 0 plays 1 and
        // then 2, while the largest int plays kMax and stays there, so the sum cannot overflow.
        const int next = std::min(c.played + 1, kMax);
        EXPECT_EQ(s.gc->GetCurrentLevel(), next) << c.stored;
        EXPECT_EQ(prefs.GetInt(GameController::kLevelKey), next) << c.stored;
    }
}

TEST(GameController, ALevelStartsWithNoStageMoney) {
    eng::World w;
    eng::PreferenceStore prefs;
    w.services.Set<eng::PreferenceStore>(&prefs);
    // The loader runs at each load and makes a new ledger and a new controller, as a real scene
    // would. The ledger of the first load has to outlive its scene for the checks below.
    w.SetSceneLoader([](eng::World& world, int) {
        world.CreateObject("ScoreManager")->AddComponent<ScoreManager>();
        FlowScene::Build(world);
        return true;
    });
    // This load is done at once, while LoadScene further down only asks for one, carried out at
    // the end of the next frame.
    w.LoadSceneNow(0);
    eng::RunFrame(w, kFrame);
    ScoreManager* ledger = ScoreManager::Instance.Get();
    ASSERT_NE(ledger, nullptr);

    // Won: the stage money is credited and the scene reloads for the next level.
    ledger->AddStageMoney(30.0);
    ledger->AddStageMoneyToTotal();
    w.LoadScene(0);
    eng::RunFrame(w, kFrame);
    EXPECT_EQ(ledger->GetStageMoney(), 30.0) << "kept until the new level's first frame";
    // This is the new controller's first frame, where the stage money is cleared.
    eng::RunFrame(w, kFrame);
    EXPECT_EQ(ScoreManager::Instance.Get(), ledger);
    EXPECT_EQ(ledger->GetStageMoney(), 0.0);
    EXPECT_EQ(ledger->GetTotalMoney(), 30.0);

    // The next win credits only its own money.
    ledger->AddStageMoney(12.0);
    ledger->AddStageMoneyToTotal();
    // 30 + 12 = 42. Had the first win's stage money stayed, the second credit would have been 42
    // and the total 72.
    EXPECT_EQ(ledger->GetTotalMoney(), 42.0);
}

TEST(GameEvents, PuzzleDoneReachesEverySubscriberOfTheNewestHub) {
    eng::World w;
    auto& older = w.CreateObject("Events")->AddComponent<GameEvents>();
    auto& hub = w.CreateObject("Events")->AddComponent<GameEvents>();
    // The hub added last becomes the current one.
    EXPECT_EQ(GameEvents::current.Get(), &hub);
    hub.ExsitDominosPuzzle(); // no subscriber: nothing to do
    int a = 0, b = 0, started = 0;
    hub.onExsitDominosPuzzle += [&] { ++a; };
    hub.onExsitDominosPuzzle += [&] { ++b; };
    hub.onGameStarted += [&] { ++started; };
    GameEvents::current->ExsitDominosPuzzle();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // Each event has its own subscribers, so ending the puzzle does not touch those of the game
    // start.
    EXPECT_EQ(started, 0);
    hub.GameStarted();
    EXPECT_EQ(started, 1);
    // The older hub still works but has no subscribers of its own and passes nothing on to the
    // newer one, so the count stays at 1.
    older.ExsitDominosPuzzle();
    EXPECT_EQ(a, 1);
}

} // namespace
} // namespace pip
