// The level guide's situations, each played through the real game and drawn
// by the GL renderer, checked by what the scene holds (which panels are up,
// who is live) and by the picture's colours where the widgets are drawn.
// Sample points come from the laid-out interface rectangles and from world
// points projected by the live camera, so a moved widget moves its sample.
//
// With PIPDASH_GUIDE_SHOTS set to a folder each test also saves its frame
// there: scripts/guide_shots.sh makes the README's pictures that way.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include "engine/anim/animator.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_rig.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/links.h"
#include "engine/platform/preference_store.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_environment.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/character/character_control.h"
#include "game/flow/game_controller.h"
#include "game/flow/general_number_text.h"
#include "game/flow/score_manager.h"
#include "game/flow/short_scale.h"
#include "game/level/level_generator.h"
#include "game/runner/path_follower.h"
#include "game/runner/player_controller.h"
#include "tests/guide/guide_situations.h"

namespace pip::guide {
namespace {

std::string Text(glm::vec3 c) { return glm::to_string(c); }

// Colour within `tolerance` (per channel) of the widget's authored colour.
::testing::AssertionResult Near(glm::vec3 seen, std::string_view hex, float tolerance = 0.06f) {
    const glm::vec3 want = Hex(hex);
    if (Distance(seen, want) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "saw " << Text(seen) << ", want " << hex << " " << Text(want);
}

bool IsUnder(const eng::Object& o, const eng::Object& root) {
    for (const eng::Object* p = o.parent(); p; p = p->parent())
        if (p == &root) return true;
    return false;
}

// A finale domino stands on its end until it is toppled by a quarter turn
// about its local X, which lays its long axis (local Z) flat.
bool Standing(const eng::Object& domino) {
    return std::fabs((domino.transform().rotation() * glm::vec3(0, 0, 1)).y) > 0.9f;
}

float Luma(glm::vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

class GuideTest : public ::testing::Test {
protected:
    // Starts the named situation and plays it to its moment; saves the
    // frame when pictures are asked for.
    void Reach(const char* name) {
        const Situation& s = SituationNamed(name);
        std::string error;
        bool noDisplay = false;
        if (!run_.Start(s.setup, error, noDisplay)) {
            if (noDisplay) GTEST_SKIP() << "no GL context: " << error;
            FAIL() << error;
        }
        std::string why;
        ASSERT_TRUE(s.reach(run_, why)) << why;
        if (const char* dir = std::getenv("PIPDASH_GUIDE_SHOTS"); dir && *dir && *s.file) {
            std::filesystem::create_directories(dir);
            ASSERT_TRUE(run_.SavePng(std::string(dir) + "/" + s.file));
        }
    }

    WindowRect Rect(const char* path) {
        WindowRect r;
        EXPECT_TRUE(RectOf(run_, path, r)) << path << " is not laid out";
        return r;
    }
    glm::vec3 ColourIn(const char* path, float fx, float fy, int half = 2) { return run_.Mean(Rect(path).at(fx, fy), half); }

    // The window pixel of a world point, which must be in view.
    glm::vec2 Project(glm::vec3 p) {
        const std::optional<glm::vec2> w = run_.ToWindow(p);
        EXPECT_TRUE(w.has_value()) << glm::to_string(p) << " is behind the camera";
        return w.value_or(glm::vec2(-1.0f));
    }

    // The panels that must not be up (or up) in a situation, in one place.
    void ExpectPanels(bool start, bool dominos, bool won, bool lost, bool settings) {
        EXPECT_EQ(Active(run_, "Canvas/TapToStart"), start);
        EXPECT_EQ(Active(run_, "Canvas/DominosPanel"), dominos);
        EXPECT_EQ(Active(run_, "Canvas/WonPanel"), won);
        EXPECT_EQ(Active(run_, "Canvas/LostPanel"), lost);
        EXPECT_EQ(Active(run_, "Canvas/SettingsPanel"), settings);
    }

    // A sky pixel lies on the environment's gradient from horizon to top.
    ::testing::AssertionResult IsSky(glm::vec3 seen) {
        auto* env = run_.world().FindObjectOfType<eng::SceneEnvironment>();
        if (!env) return ::testing::AssertionFailure() << "no environment";
        float best = 1.0f;
        for (int i = 0; i <= 20; ++i) best = std::min(best, Distance(seen, glm::mix(glm::vec3(env->skyHorizon.ToVec4()), glm::vec3(env->skyTop.ToVec4()), i / 20.0f)));
        if (best < 0.05f) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << Text(seen) << " is " << best << " off the sky gradient";
    }

    // The runner's torso, drawn in its shirt colour where the camera sees it.
    void ExpectRunnerSeen() {
        const eng::Object* torso = run_.Path("Runner/Player/Model")
                                       ? run_.Path("Runner/Player/Model")->FindChild("Hips/Spine/Torso")
                                       : nullptr;
        ASSERT_NE(torso, nullptr);
        const auto* mesh = torso->GetComponent<eng::MeshRenderer>();
        ASSERT_NE(mesh, nullptr);
        const glm::vec3 shirt(mesh->material.color);
        const glm::vec3 seen = run_.Mean(Project(torso->transform().position()), 2);
        // Lit and shaded, the shirt keeps its hue: red well above the rest.
        EXPECT_GT(seen.r, seen.g + 0.25f) << "torso pixel " << Text(seen) << " for shirt " << Text(shirt);
        EXPECT_GT(seen.r, seen.b + 0.2f) << Text(seen);
    }

    GuideRun run_;
};

TEST_F(GuideTest, StartScreenShowsTheTitleAndTheTapPromptOverTheSky) {
    Reach("StartScreen");
    if (IsSkipped() || HasFatalFailure()) return;
    ExpectPanels(true, false, false, false, false);
    EXPECT_FALSE(Active(run_, "Canvas/BrainScale"));
    EXPECT_FALSE(GameController::Instance->isGameStarted);
    EXPECT_TRUE(Near(ColourIn("Canvas/TapToStart/TapPrompt", 0.12f, 0.85f, 1), "#FF5A5F"));
    EXPECT_TRUE(Near(ColourIn("Canvas/TapToStart/HowTo/ArrowLeft", 0.5f, 0.5f, 1), "#FFD23F", 0.08f)) << "the steering hint";
    EXPECT_TRUE(Near(ColourIn("Canvas/RateButton", 0.04f, 0.5f, 1), "#FFFFFF", 0.05f));
    EXPECT_TRUE(IsSky(run_.Mean({530.0f, 120.0f})));
    EXPECT_GT(Luma(ColourIn("Canvas/TapToStart/TitleTop", 0.5f, 0.5f, 8)), 0.5f) << "the title";
}

TEST_F(GuideTest, RunShowsTheRunnerOnTheTrackUnderTheSkyWithTheHud) {
    Reach("Run");
    if (IsSkipped() || HasFatalFailure()) return;
    ExpectPanels(false, false, false, false, false);
    EXPECT_TRUE(GameController::Instance->isGameStarted);
    ExpectRunnerSeen();
    EXPECT_TRUE(IsSky(run_.Mean({12.0f, 160.0f})));
    EXPECT_TRUE(IsSky(run_.Mean({528.0f, 160.0f})));
    // The floor just ahead of the runner is floor, not sky.
    const eng::Object* player = run_.Path("Runner/Player");
    const glm::vec3 ahead = player->transform().position() + player->transform().rotation() * glm::vec3(0, 0, 3.0f);
    EXPECT_FALSE(IsSky(run_.Mean(Project(ahead), 3)));
    // HUD: level label, coin count, brain gauge with its fill.
    EXPECT_TRUE(Active(run_, "Canvas/BrainScale"));
    auto* label = run_.Path("Canvas/LevelText")->GetComponent<eng::Text>();
    EXPECT_EQ(label->text, "Level 1");
    EXPECT_TRUE(Near(ColourIn("Canvas/MoneyHolder/CoinIcon/Rim", 0.5f, 0.1f, 1), "#E89B00", 0.1f));
    EXPECT_TRUE(Near(ColourIn("Canvas/BrainScale/Fill", 0.3f, 0.5f), "#FF7EB6", 0.08f));
    EXPECT_TRUE(Near(ColourIn("Canvas/TopBar/SettingsButton/Face", 0.5f, 0.1f, 1), "#7B61FF", 0.1f));
}

TEST_F(GuideTest, DominoPanelShowsThreeTilesWithThePipsOfTheirPieces) {
    Reach("DominoPanel");
    if (IsSkipped() || HasFatalFailure()) return;
    ExpectPanels(false, true, false, false, false);
    auto* brain = eng::CameraBrain::Find(run_.world());
    ASSERT_NE(brain->LiveRig(), nullptr);
    EXPECT_EQ(brain->LiveRig()->object().name(), "vCamPuzzle");
    for (const char* tile : {"Canvas/DominosPanel/Tile1", "Canvas/DominosPanel/Tile2", "Canvas/DominosPanel/Tile3"}) {
        SCOPED_TRACE(tile);
        const std::string t = tile;
        eng::Object* button = run_.Path((t + "/Button").c_str());
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->activeInHierarchy());
        EXPECT_TRUE(button->GetComponent<eng::Button>()->IsInteractable());
        // The hidden text's name is the piece, "right_left"; each half shows
        // exactly that group of pips.
        const std::string id = button->GetChild(0)->name();
        const size_t bar = id.find('_');
        ASSERT_NE(bar, std::string::npos) << id;
        const int numbers[2] = {std::stoi(id.substr(0, bar)), std::stoi(id.substr(bar + 1))};
        const char* halves[2] = {"/Button/Right", "/Button/Left"};
        for (int h = 0; h < 2; ++h) {
            SCOPED_TRACE(halves[h]);
            eng::Object* half = run_.Path((t + halves[h]).c_str());
            ASSERT_NE(half, nullptr);
            int shown = -1, count = 0;
            for (int i = 0; i < half->childCount(); ++i)
                if (half->GetChild(i)->activeSelf()) {
                    shown = i;
                    ++count;
                }
            EXPECT_EQ(count, 1);
            EXPECT_EQ(shown, numbers[h]);
            // Drawn: a half with pips has dark dots on the white body, a blank half none.
            const WindowRect r = Rect((t + halves[h]).c_str());
            float darkest = 1.0f;
            for (float fy = 0.1f; fy <= 0.9f; fy += 0.02f)
                for (float fx = 0.1f; fx <= 0.9f; fx += 0.02f) darkest = std::min(darkest, Luma(run_.Mean(r.at(fx, fy), 0)));
            if (numbers[h] > 0) EXPECT_LT(darkest, 0.35f) << "pips of " << numbers[h];
            else EXPECT_GT(darkest, 0.7f) << "a blank half";
        }
        EXPECT_TRUE(Near(ColourIn((t + "/Button/Body").c_str(), 0.5f, 0.04f, 1), "#FFFDF5", 0.05f));
        EXPECT_TRUE(Near(ColourIn((t + "/Button/Divider").c_str(), 0.5f, 0.5f, 0), "#2B2D42", 0.1f));
    }
    EXPECT_TRUE(Near(ColourIn("Canvas/DominosPanel/HeaderPill", 0.03f, 0.5f, 0), "#2B2D42", 0.25f));
}

TEST_F(GuideTest, TurnShowsTheRunnerRoundingTheClockwiseCorner) {
    Reach("Turn");
    if (IsSkipped() || HasFatalFailure()) return;
    ExpectPanels(false, false, false, false, false);
    auto* generator = run_.world().FindObjectOfType<LevelGenerator>();
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->lastTrackId(), 0) << "the track turned clockwise";
    const eng::Object* turn = run_.Path("Track2_90_pathC");
    ASSERT_NE(turn, nullptr);
    ExpectRunnerSeen();
    // The posts round the corner's outer edge are drawn where they stand:
    // the pink balls on their tops (the floor's cyan is too close to the sea's to tell).
    const eng::Object* posts = turn->FindChild("Posts");
    ASSERT_NE(posts, nullptr);
    int seen = 0, inView = 0;
    const eng::UiSystem* ui = eng::UiSystem::Find(run_.world());
    for (int i = 0; i < posts->childCount(); ++i) {
        const eng::Object* ball = posts->GetChild(i)->FindChild("Ball");
        ASSERT_NE(ball, nullptr);
        const std::optional<glm::vec2> p = run_.ToWindow(ball->transform().position());
        if (!p || p->x < 4 || p->y < 4 || p->x > GuideRun::kWidth - 5 || p->y > GuideRun::kHeight - 5) continue;
        // A ball under the interface (the settings button in a top corner) is covered, not missing.
        if (ui && ui->Raycast(*p)) continue;
        ++inView;
        const glm::vec3 c = run_.Mean(*p, 1);
        if (c.r > c.g + 0.2f && c.r > c.b + 0.1f) ++seen;
    }
    EXPECT_GE(inView, 4);
    EXPECT_EQ(seen, inView) << "posts in view with their pink ball drawn";
}

// After the turn the game camera looks along the new heading: the runner is
// drawn in the middle band of the picture with the track running on ahead of
// it, not off to one side of a view of the verge.
TEST_F(GuideTest, AfterATurnTheRunnerIsInTheMiddleWithTheTrackAhead) {
    Reach("AfterTurn");
    if (IsSkipped() || HasFatalFailure()) return;
    ExpectPanels(false, false, false, false, false);
    ExpectRunnerSeen();
    const eng::Object* rig = run_.Path("Runner");
    ASSERT_NE(rig, nullptr);
    // The runner itself, wherever it has swerved to (a button at the
    // track's side): the rig is the middle of the track, which the camera
    // following the runner may show off centre.
    const eng::Object* player = run_.Path("Runner/Player");
    ASSERT_NE(player, nullptr);
    const glm::vec2 at = Project(player->transform().position());
    EXPECT_GT(at.x, GuideRun::kWidth * 0.3f);
    EXPECT_LT(at.x, GuideRun::kWidth * 0.7f);
    EXPECT_GT(at.y, GuideRun::kHeight * 0.3f);
    EXPECT_LT(at.y, GuideRun::kHeight * 0.85f);
    // Six route units ahead of the runner, along its heading, is still in the picture.
    const glm::vec3 ahead = rig->transform().position() + rig->transform().forward() * 6.0f;
    const glm::vec2 a = Project(ahead);
    EXPECT_GT(a.x, 0.0f);
    EXPECT_LT(a.x, static_cast<float>(GuideRun::kWidth));
    EXPECT_LT(a.y, at.y) << "the track ahead runs up the picture";
}

TEST_F(GuideTest, DominoFinaleShowsTheTapGaugeAndTheStandingRow) {
    Reach("DominoFinale");
    if (IsSkipped() || HasFatalFailure()) return;
    ExpectPanels(false, false, false, false, false);
    EXPECT_TRUE(Active(run_, "Canvas/TapGauge"));
    auto* brain = eng::CameraBrain::Find(run_.world());
    ASSERT_NE(brain->LiveRig(), nullptr);
    EXPECT_EQ(brain->LiveRig()->object().name(), "vCamWin");
    auto* follower = run_.world().FindObjectOfType<PathFollower>();
    EXPECT_EQ(follower->speed, 0.0f) << "stopped on the pad";
    EXPECT_TRUE(Near(ColourIn("Canvas/TapGauge/Back", 0.04f, 0.5f, 1), "#FF9F1C", 0.12f)) << "the gauge's fill";
    const std::vector<eng::Object*> row = run_.world().FindAllWithTag("RotatingDomino");
    ASSERT_EQ(row.size(), 8u);
    // All still standing; the nearest one's white face is in view.
    for (eng::Object* d : row) {
        EXPECT_TRUE(Standing(*d)) << d->name() << " has fallen";
    }
}

TEST_F(GuideTest, WonPanelShowsTheLuckWheelZonesOverTheDance) {
    Reach("WonWheel");
    if (IsSkipped() || HasFatalFailure()) return;
    ExpectPanels(false, false, true, false, false);
    EXPECT_EQ(GameController::Instance->GetCurrentLevel(), 2) << "the dance moved the level on";
    EXPECT_EQ(run_.world().services.Get<eng::PreferenceStore>()->GetInt(GameController::kLevelKey), 2);
    // The runner's model dances on the podium's stand.
    const eng::Object* stand = run_.world().FindWithTag("LevelEnd")->GetChild(0);
    ASSERT_NE(stand, nullptr);
    ASSERT_EQ(stand->childCount(), 1);
    const eng::Object* model = stand->GetChild(0);
    EXPECT_EQ(model->name(), "Model");
    EXPECT_EQ(model->GetComponent<eng::Animator>()->CurrentState(), "Dance");
    // Each zone's colour lies between its label and the hub, except where the
    // swinging pointer's white shaft lies over that line at this moment.
    const glm::vec2 hub = Rect("Canvas/WonPanel/LuckWheel/Hub").center();
    float pointerAngle = run_.Path("Canvas/WonPanel/LuckWheel/Pointer")->transform().localEulerAngles().z;
    if (pointerAngle > 180.0f) pointerAngle -= 360.0f;
    const struct {
        const char* label;
        float angle;
        const char* colour;
    } zones[] = {{"Label-22.35", -22.35f, "#4D9DE0"}, {"Label-11.35", -11.35f, "#3DDC97"},
                 {"Label0.25", 0.25f, "#FF5A5F"},     {"Label12", 12.0f, "#3DDC97"},
                 {"Label22.75", 22.75f, "#4D9DE0"}};
    int zonesSeen = 0;
    for (const auto& z : zones) {
        SCOPED_TRACE(z.label);
        if (std::abs(z.angle - pointerAngle) < 6.0f) continue;
        ++zonesSeen;
        const glm::vec2 label = Rect((std::string("Canvas/WonPanel/LuckWheel/") + z.label).c_str()).center();
        EXPECT_TRUE(Near(run_.Mean(glm::mix(label, hub, 0.3f), 1), z.colour, 0.06f));
    }
    EXPECT_GE(zonesSeen, 4) << "the pointer covers at most one zone's line";
    EXPECT_TRUE(Near(ColourIn("Canvas/WonPanel/ClaimButton/Face", 0.1f, 0.5f), "#3DDC97"));
    EXPECT_TRUE(Near(ColourIn("Canvas/WonPanel/Trophy/Star", 0.5f, 0.55f), "#FFC93C", 0.08f));
    auto* earned = run_.Path("Canvas/WonPanel/EarnedPill/StageMoney")->GetComponent<eng::Text>();
    EXPECT_EQ(earned->text, ShortScale::ParseDouble(ScoreManager::Instance->currentStageMoney, 3, 1000000.0, true));
    EXPECT_EQ(ScoreManager::Instance->currentStageMoney, run_.world().FindObjectOfType<CharacterControl>(true)->levelScore);
}

TEST_F(GuideTest, LossShowsTheFallenRagdollAndTheRetryButtonThatRestarts) {
    Reach("Lost");
    if (IsSkipped() || HasFatalFailure()) return;
    ExpectPanels(false, false, false, true, false);
    EXPECT_TRUE(GameController::Instance->isGameOver);
    EXPECT_FALSE(Active(run_, "Runner/Player"));
    eng::Object* ragdoll = run_.Path("Ragdoll");
    ASSERT_NE(ragdoll, nullptr) << "the ragdoll leaves the runner's hierarchy";
    EXPECT_TRUE(ragdoll->activeInHierarchy());
    const std::vector<eng::Rigidbody*> bodies = [&] {
        std::vector<eng::Rigidbody*> out;
        for (eng::Object* o : run_.world().objects())
            if (auto* b = o->GetComponent<eng::Rigidbody>(); b && o != ragdoll && IsUnder(*o, *ragdoll)) out.push_back(b);
        return out;
    }();
    ASSERT_GE(bodies.size(), 10u);
    // Every body is in the simulation, none kinematic; lying down: no body
    // stands higher than knee height over the pad the runner stood on.
    const float ground = run_.Path("Runner")->transform().position().y;
    for (eng::Rigidbody* b : bodies) {
        SCOPED_TRACE(b->object().name());
        EXPECT_FALSE(b->isKinematic);
        EXPECT_FALSE(b->physicsId().IsNull()) << "not in the physics world";
        EXPECT_LT(b->transform().position().y - ground, 0.7f) << "still standing";
    }
    EXPECT_FALSE(ragdoll->GetComponentInChildren<eng::Animator>(true)->enabled()) << "limp";
    // Drawn: the ragdoll's bodies where they lie, the retry button's face.
    int drawn = 0;
    for (eng::Rigidbody* b : bodies) {
        const std::optional<glm::vec2> p = run_.ToWindow(b->transform().position());
        if (p && p->x > 0 && p->y > 0 && p->x < GuideRun::kWidth && p->y < GuideRun::kHeight) ++drawn;
    }
    EXPECT_GE(drawn, 8) << "the ragdoll is in the picture";
    EXPECT_TRUE(Near(ColourIn("Canvas/LostPanel/RetryButton/Face", 0.9f, 0.5f), "#FF9F1C"));
    EXPECT_TRUE(Near(ColourIn("Canvas/LostPanel/Broken/Cross1", 0.5f, 0.5f, 1), "#FFFFFF", 0.05f));

    // The retry reloads the level at its start screen.
    const int loads = run_.world().sceneLoadCount();
    ASSERT_TRUE(run_.TapButton("Retry"));
    run_.Frames(3);
    EXPECT_EQ(run_.world().sceneLoadCount(), loads + 1);
    EXPECT_TRUE(Active(run_, "Canvas/TapToStart"));
    EXPECT_FALSE(Active(run_, "Canvas/LostPanel"));
}

TEST_F(GuideTest, SettingsPanelShowsThreeSwitchesAndThreeLinksThatWork) {
    Reach("Settings");
    if (IsSkipped() || HasFatalFailure()) return;
    ExpectPanels(true, false, false, false, true);
    // The tap paused the game; the slow-motion manager brings any lowered
    // scale back over its effect time, so by now it is on its way up.
    EXPECT_LT(run_.world().time.timeScale, 1.0f);
    const char* switches[] = {"Canvas/SettingsPanel/Card/SoundRow/SoundSwitch/SoundButton",
                              "Canvas/SettingsPanel/Card/MusicRow/MusicSwitch/MusicButton",
                              "Canvas/SettingsPanel/Card/VibrationRow/VibrationSwitch/VibrationButton"};
    for (const char* s : switches) EXPECT_TRUE(Near(ColourIn(s, 0.12f, 0.25f, 1), "#34C759", 0.08f)) << s;
    const struct {
        const char* path;
        const char* colour;
    } links[] = {{"Canvas/SettingsPanel/Card/Facebook", "#3B5998"},
                 {"Canvas/SettingsPanel/Card/Instagram", "#D62976"},
                 {"Canvas/SettingsPanel/Card/Twitter", "#1DA1F2"}};
    for (const auto& l : links) EXPECT_TRUE(Near(ColourIn(l.path, 0.2f, 0.5f), l.colour)) << l.path;
    EXPECT_TRUE(Near(ColourIn("Canvas/SettingsPanel/Card/Header", 0.1f, 0.5f), "#7B61FF"));

    // The music switch turns off (stored, drawn off), the links open their pages.
    auto* prefs = run_.world().services.Get<eng::PreferenceStore>();
    ASSERT_TRUE(run_.TapButton("MusicSettingClicked"));
    run_.Draw(2);
    EXPECT_EQ(prefs->GetInt("IsMusicOn"), 0);
    EXPECT_FALSE(Near(ColourIn(switches[1], 0.12f, 0.25f, 1), "#34C759", 0.15f)) << "the music switch still reads on";
    EXPECT_TRUE(Near(ColourIn(switches[0], 0.12f, 0.25f, 1), "#34C759", 0.08f)) << "the sound switch stays on";
    auto* opener = dynamic_cast<eng::RecordingLinkOpener*>(run_.world().services.Get<eng::LinkOpener>());
    ASSERT_NE(opener, nullptr);
    for (const char* op : {"FacebookSettingClicked", "InstagramSettingClicked", "TwitterSettingClicked"})
        ASSERT_TRUE(run_.TapButton(op)) << op;
    EXPECT_EQ(opener->opened.size(), 3u);
    ASSERT_TRUE(run_.TapButtonOn("Canvas/SettingsPanel/Card/Close"));
    EXPECT_FALSE(Active(run_, "Canvas/SettingsPanel"));
    EXPECT_EQ(run_.world().time.timeScale, 1.0f);
}

// Each segment with one idea, a few metres in: the runner and the idea's
// pieces are drawn, each in its own colour. A piece counts as drawn when
// enough points over its box show its hue (lit or shaded, the strongest
// channel and a good part of the colourfulness stay); the next cube of the
// same line may stand in for a cube, nothing else in view has those hues.
struct SegmentCase {
    const char* situation;
    const char* segment;
    std::vector<const char*> pieces; // mesh objects under the segment
};

class GuideSegmentTest : public GuideTest, public ::testing::WithParamInterface<SegmentCase> {
protected:
    static bool SameHue(glm::vec3 seen, glm::vec3 want) {
        auto strongest = [](glm::vec3 c) { return c.r >= c.g && c.r >= c.b ? 0 : (c.g >= c.b ? 1 : 2); };
        auto chroma = [](glm::vec3 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
        return strongest(seen) == strongest(want) && chroma(seen) > 0.5f * chroma(want);
    }

    // Share of the in-view points over a face of the piece's box that show
    // its colour: the top or the front (toward the runner), whichever the
    // camera sees better (spikes and stripes sit on some tops).
    float DrawnShare(const eng::Object& piece, glm::vec3 colour, int& inView) {
        float best = 0.0f;
        inView = 0;
        for (int face = 0; face < 2; ++face) {
            int hits = 0, points = 0;
            for (float u = -0.35f; u <= 0.36f; u += 0.35f)
                for (float v = -0.35f; v <= 0.36f; v += 0.35f) {
                    const glm::vec3 local = face == 0 ? glm::vec3(u, 0.5f, v) : glm::vec3(u, v, -0.5f);
                    const std::optional<glm::vec2> w = run_.ToWindow(piece.transform().TransformPoint(local));
                    if (!w || w->x < 2 || w->y < 2 || w->x > GuideRun::kWidth - 3 || w->y > GuideRun::kHeight - 3)
                        continue;
                    ++points;
                    if (SameHue(run_.Mean(*w, 0), colour)) ++hits;
                }
            inView = std::max(inView, points);
            if (points > 0) best = std::max(best, static_cast<float>(hits) / static_cast<float>(points));
        }
        return best;
    }
};

TEST_P(GuideSegmentTest, TheRunnerAndTheSegmentsPiecesAreDrawn) {
    const SegmentCase& c = GetParam();
    Reach(c.situation);
    if (IsSkipped() || HasFatalFailure()) return;
    ExpectPanels(false, false, false, false, false);
    ExpectRunnerSeen();
    const eng::Object* segment = run_.Path(c.segment);
    ASSERT_NE(segment, nullptr);
    int checked = 0;
    for (const char* path : c.pieces) {
        SCOPED_TRACE(path);
        const eng::Object* piece = segment->FindChild(path);
        ASSERT_NE(piece, nullptr);
        // A random positioner leaves one lane of blockers free.
        if (!piece->activeInHierarchy()) continue;
        ++checked;
        const auto* mesh = piece->GetComponent<eng::MeshRenderer>();
        ASSERT_NE(mesh, nullptr);
        int inView = 0;
        const float share = DrawnShare(*piece, glm::vec3(mesh->material.color), inView);
        EXPECT_GE(inView, 5);
        EXPECT_GE(share, 0.6f) << "of " << inView << " points in view, colour " << Text(glm::vec3(mesh->material.color));
    }
    EXPECT_GE(checked, static_cast<int>(c.pieces.size()) - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ideas, GuideSegmentTest,
    ::testing::Values(SegmentCase{"CubeLines", "Track5", {"CubeLines/LeftCube2", "CubeLines/RightCube2"}},
                      SegmentCase{"Bridges", "Track6", {"BridgeRigA/bridge1/Deck"}},
                      SegmentCase{"Gates", "Track7", {"GateRig/oven_gate/Door/Panel", "GateRig/fridge_gate/Door/Panel"}},
                      SegmentCase{"IceAndFire", "Track8", {"FirePath/Strip"}},
                      SegmentCase{"MoneyLines", "Track9", {"BlockersA/Blocker0/Base", "BlockersA/Blocker1/Base", "BlockersA/Blocker2/Base"}}),
    [](const auto& info) { return std::string(info.param.situation); });

TEST_F(GuideTest, DominoToppleLaysTheRowDownOneAfterAnother) {
    Reach("DominoTopple");
    if (IsSkipped() || HasFatalFailure()) return;
    // In order: the toppled ones come first along the row, none standing before a fallen one.
    const std::vector<eng::Object*> row = run_.world().FindAllWithTag("RotatingDomino");
    ASSERT_EQ(row.size(), 8u);
    int fallen = 0;
    bool standingSeen = false;
    for (eng::Object* d : row) {
        if (Standing(*d)) standingSeen = true;
        else {
            EXPECT_FALSE(standingSeen) << d->name() << " fell before the one ahead of it";
            ++fallen;
        }
    }
    EXPECT_GE(fallen, 3);
    EXPECT_LT(fallen, 8) << "still toppling";
}

TEST_F(GuideTest, DanceIsOnThePodiumUnderTheCelebration) {
    Reach("Dance");
    if (IsSkipped() || HasFatalFailure()) return;
    ExpectPanels(false, false, false, false, false);
    const eng::Object* stand = run_.world().FindWithTag("LevelEnd")->GetChild(0);
    ASSERT_EQ(stand->childCount(), 1);
    EXPECT_EQ(stand->GetChild(0)->GetComponent<eng::Animator>()->CurrentState(), "Dance");
    const eng::Object* torso = stand->GetChild(0)->FindChild("Hips/Spine/Torso");
    ASSERT_NE(torso, nullptr);
    const glm::vec3 seen = run_.Mean(Project(torso->transform().position()), 1);
    EXPECT_GT(seen.r, seen.g + 0.25f) << "the dancer's shirt " << Text(seen);
}

TEST_F(GuideTest, CharacterFinaleHasTheFinaleCameraAndTheGauge) {
    Reach("CharacterFinale");
    if (IsSkipped() || HasFatalFailure()) return;
    ExpectPanels(false, false, false, false, false);
    auto* brain = eng::CameraBrain::Find(run_.world());
    ASSERT_NE(brain->LiveRig(), nullptr);
    EXPECT_EQ(brain->LiveRig()->object().name(), "CamFinale");
    EXPECT_TRUE(run_.world().FindObjectOfType<CharacterControl>()->startEndTaping);
    EXPECT_TRUE(Near(ColourIn("Canvas/TapGauge/Back", 0.04f, 0.5f, 1), "#FF9F1C", 0.12f)) << "the gauge's fill";
}


TEST_F(GuideTest, WonPanelAfterTheCharacterFinaleShowsTheCreditedCoins) {
    Reach("WonAfterFinale");
    if (IsSkipped() || HasFatalFailure()) return;
    ExpectPanels(false, false, true, false, false);
    EXPECT_EQ(GameController::Instance->GetCurrentLevel(), 1) << "only the dance moves the level on";
    const double earned = ScoreManager::Instance->currentStageMoney;
    ASSERT_GT(earned, 0.0);
    EXPECT_DOUBLE_EQ(ScoreManager::Instance->totalMoney, earned) << "a fresh install's total: the credited coins";
    auto text = [&](const char* path) { return run_.Path(path)->GetComponent<eng::Text>()->text; };
    EXPECT_EQ(text("Canvas/WonPanel/EarnedPill/StageMoney"), ShortScale::ParseDouble(earned, 3, 1000000.0, true));
    EXPECT_EQ(text("Canvas/WonPanel/MultipliedPill/MultipliedStageMoney"), GeneralNumberText(earned))
        << "the wheel's pill shows the coins while it swings";
    EXPECT_TRUE(Active(run_, "Canvas/WonPanel/WheelHint"));
    // The earned count is drawn: white digits on the dark pill.
    float brightest = 0.0f;
    const auto r = Rect("Canvas/WonPanel/EarnedPill/StageMoney");
    for (float fx = 0.5f; fx <= 0.99f; fx += 0.02f)
        for (float fy = 0.3f; fy <= 0.7f; fy += 0.05f) brightest = std::max(brightest, Luma(run_.Mean(r.at(fx, fy), 0)));
    EXPECT_GT(brightest, 0.85f);
}

} // namespace
} // namespace pip::guide
