#include "tests/guide/guide_situations.h"

#include <cmath>
#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_controller.h"

namespace pip::guide {

bool Active(const GuideRun& run, const char* path) {
    const eng::Object* o = run.Path(path);
    return o && o->activeInHierarchy();
}

bool RectOf(const GuideRun& run, const char* path, WindowRect& out) {
    const eng::Object* o = run.Path(path);
    const auto* rect = o ? o->GetComponent<eng::RectTransform>() : nullptr;
    if (!rect || !rect->laidOut()) return false;
    // Interface rectangles count rows from the bottom, the picture from the top.
    const float h = static_cast<float>(GuideRun::kHeight);
    out.min = {rect->screenRect().min.x, h - rect->screenRect().max.y};
    out.max = {rect->screenRect().max.x, h - rect->screenRect().min.y};
    return true;
}

namespace {

GameController* Controller() { return GameController::Instance.Get(); }

// The runner rig's heading in degrees about Y, 0 along +Z.
float RunnerYaw(const GuideRun& run) {
    const eng::Object* rig = run.Path("Runner");
    if (!rig) return 0.0f;
    const glm::vec3 f = rig->transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(f.x, f.z));
}

bool Fail(std::string& why, const char* what) {
    why = what;
    return false;
}

bool WaitForPlay(GuideRun& run, std::string& why) {
    if (!run.RunUntil([] { return Controller() && Controller()->isGameStarted; }, 10.0f))
        return Fail(why, "the bot never started the level");
    return true;
}

// The title screen as it opens: the title, the steering hint, the promo tile
// and the tap prompt over the intro camera's view of the start.
bool ReachStart(GuideRun& run, std::string& why) {
    run.RunSeconds(1.0f);
    if (!Active(run, "Canvas/TapToStart")) return Fail(why, "no start screen");
    return run.Draw() || Fail(why, "drawing failed");
}

// A second into the first level: the runner on the straight, the level
// label, the coin count and the brain gauge at the top.
bool ReachRun(GuideRun& run, std::string& why) {
    if (!WaitForPlay(run, why)) return false;
    run.RunSeconds(1.2f);
    return run.Draw() || Fail(why, "drawing failed");
}

// The first domino section of the level: the runner has stopped to think and
// the three tiles are up. The bot waits, so the tiles are still untouched.
bool ReachDominoPanel(GuideRun& run, std::string& why) {
    if (!run.RunUntil([&] { return Active(run, "Canvas/DominosPanel"); }, 90.0f))
        return Fail(why, "no domino section came");
    run.SetBotPaused(true);
    run.RunSeconds(0.2f);
    return run.Draw() || Fail(why, "drawing failed");
}

// Half way round a quarter turn, the rig turned by 30 to 60 degrees.
bool ReachTurn(GuideRun& run, std::string& why) {
    if (!WaitForPlay(run, why)) return false;
    const float start = RunnerYaw(run);
    auto turned = [&] {
        const float d = std::fabs(std::remainder(RunnerYaw(run) - start, 360.0f));
        return d > 30.0f && d < 60.0f;
    };
    if (!run.RunUntil(turned, 120.0f)) return Fail(why, "the runner never turned");
    return run.Draw() || Fail(why, "drawing failed");
}

// Just out of a quarter turn: the rig has taken the new heading and run on
// along it for a second, where the game camera used to stare at the verge.
bool ReachAfterTurn(GuideRun& run, std::string& why) {
    if (!WaitForPlay(run, why)) return false;
    const float start = RunnerYaw(run);
    auto turned = [&] { return std::fabs(std::remainder(RunnerYaw(run) - start, 360.0f)) > 89.5f; };
    if (!run.RunUntil(turned, 120.0f)) return Fail(why, "the runner never turned");
    run.RunSeconds(1.0f);
    return run.Draw() || Fail(why, "drawing failed");
}

bool WaitForFinaleGauge(GuideRun& run, std::string& why) {
    if (!run.RunUntil([&] { return Active(run, "Canvas/TapGauge"); }, 150.0f))
        return Fail(why, "the domino finale never began");
    return true;
}

// The domino finale: stopped on the pad before the trench of dominos, the
// player taps the gauge full; the bot taps. Drawn while the gauge fills: full,
// it leaves with the tapping.
bool ReachDominoFinale(GuideRun& run, std::string& why) {
    if (!WaitForFinaleGauge(run, why)) return false;
    run.RunSeconds(0.15f);
    return run.Draw() || Fail(why, "drawing failed");
}

// The dance on the podium, and over it the won panel with the luck wheel
// swinging; the bot is held back so the wheel keeps swinging.
bool ReachWonWheel(GuideRun& run, std::string& why) {
    if (!run.RunUntil([&] { return Active(run, "Canvas/WonPanel"); }, 180.0f))
        return Fail(why, "the level was not won");
    run.SetBotPaused(true);
    run.RunSeconds(0.8f);
    return run.Draw() || Fail(why, "drawing failed");
}

// A loss: the bot plays up to the domino finale and then stops tapping; the
// gauge runs empty, the runner falls as a ragdoll and the lost panel offers a retry.
bool ReachLost(GuideRun& run, std::string& why) {
    if (!WaitForFinaleGauge(run, why)) return false;
    run.SetBotPaused(true);
    run.PointerUp({270.0f, 480.0f});
    if (!run.RunUntil([&] { return Active(run, "Canvas/LostPanel"); }, 30.0f))
        return Fail(why, "the emptied gauge did not lose the level");
    run.RunSeconds(0.5f);
    return run.Draw() || Fail(why, "drawing failed");
}

// The settings panel opened from the start screen's gear: three switches and
// three link buttons. The tap pauses the game behind it.
bool ReachSettings(GuideRun& run, std::string& why) {
    run.RunSeconds(0.5f);
    if (!run.TapButton("ShowSettingsPanelPanel")) return Fail(why, "no settings button to tap");
    run.RunSeconds(0.3f);
    if (!Active(run, "Canvas/SettingsPanel")) return Fail(why, "the settings panel did not open");
    return run.Draw() || Fail(why, "drawing failed");
}

// The runner a few metres into the first copy of a segment, for the
// segments that carry one idea each (found at level 10, where all of them
// are in the draw).
std::function<bool(GuideRun&, std::string&)> IntoSegment(std::string segment, float metres) {
    return [segment, metres](GuideRun& run, std::string& why) {
        if (!WaitForPlay(run, why)) return false;
        const eng::Object* root = run.Path(segment);
        const eng::Object* player = run.Path("Runner/Player");
        if (!root || !player) return Fail(why, "the segment is not in this track");
        const glm::vec3 at = root->transform().position();
        const glm::vec3 ahead = root->transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        auto inside = [&] { return glm::dot(player->transform().position() - at, ahead) >= metres; };
        if (!run.RunUntil(inside, 120.0f)) return Fail(why, "the runner never reached the segment");
        return run.Draw() || Fail(why, "drawing failed");
    };
}

// The character's finale after the win pad: the finale camera on the
// celebration, the gauge up to be tapped full (the model steps out of view
// for it).
bool ReachCharacterFinale(GuideRun& run, std::string& why) {
    if (!run.RunUntil([&] { return Active(run, "Canvas/TapGauge"); }, 180.0f))
        return Fail(why, "the character's finale never began its tapping");
    // The bot fills the gauge in well under a second: hold it back to see the gauge.
    run.SetBotPaused(true);
    run.RunSeconds(0.3f);
    return run.Draw() || Fail(why, "drawing failed");
}

// The domino finale once the gauge is full: the pieces topple one after
// another, three of them down.
bool ReachDominoTopple(GuideRun& run, std::string& why) {
    if (!WaitForFinaleGauge(run, why)) return false;
    auto toppled = [&] {
        int down = 0;
        for (eng::Object* d : run.world().FindAllWithTag("RotatingDomino"))
            if (std::fabs((d->transform().rotation() * glm::vec3(0, 0, 1)).y) < 0.3f) ++down;
        return down >= 3;
    };
    if (!run.RunUntil(toppled, 30.0f)) return Fail(why, "the dominos never toppled");
    return run.Draw() || Fail(why, "drawing failed");
}

// The dance on the podium, before the won panel covers it.
bool ReachDance(GuideRun& run, std::string& why) {
    auto onStand = [&] {
        const eng::Object* model = run.Path("Runner/Player/Model");
        return !model; // the model has left the runner for the podium's stand
    };
    if (!run.RunUntil(onStand, 180.0f)) return Fail(why, "the runner never reached the podium");
    run.RunSeconds(1.5f);
    return run.Draw() || Fail(why, "drawing failed");
}

RunSetup Setup(uint64_t seed, int level = 1, std::string end = "", bool bot = true) {
    RunSetup s;
    s.seed = seed;
    s.level = level;
    s.endSegment = std::move(end);
    s.bot = bot;
    return s;
}

} // namespace

const std::vector<Situation>& Situations() {
    static const std::vector<Situation> all = {
        {"StartScreen", "01_start.png", Setup(7, 1, "", false), ReachStart},
        {"Run", "02_run.png", Setup(7), ReachRun},
        {"DominoPanel", "03_domino_panel.png", Setup(7), ReachDominoPanel},
        {"Turn", "04_turn.png", Setup(3, 4), ReachTurn},
        {"AfterTurn", "19_after_turn.png", Setup(3, 4), ReachAfterTurn},
        {"DominoFinale", "05_domino_finale.png", Setup(7, 1, "dominos"), ReachDominoFinale},
        {"WonWheel", "06_won_wheel.png", Setup(7, 1, "dominos"), ReachWonWheel},
        {"Lost", "07_lost.png", Setup(7, 1, "dominos"), ReachLost},
        {"Settings", "08_settings.png", Setup(7, 1, "", false), ReachSettings},
        // One idea each, at level 10.
        {"CubeLines", "10_track5_cubes.png", Setup(9, 10), IntoSegment("Track5", 2.0f)},
        {"Bridges", "11_track6_bridges.png", Setup(2, 10), IntoSegment("Track6", 2.0f)},
        {"Gates", "12_track7_gates.png", Setup(10, 10), IntoSegment("Track7", 2.0f)},
        {"IceAndFire", "13_track8_ice_fire.png", Setup(5, 10), IntoSegment("Track8", 2.0f)},
        {"MoneyLines", "14_track9_money.png", Setup(7, 10), IntoSegment("Track9", 2.0f)},
        {"DominoTopple", "", Setup(7, 1, "dominos"), ReachDominoTopple},
        {"Dance", "16_dance.png", Setup(7, 1, "dominos"), ReachDance},
        {"CharacterFinale", "17_character_finale.png", Setup(7, 1, "finale"), ReachCharacterFinale},
        {"WonAfterFinale", "18_won_after_finale.png", Setup(7, 1, "finale"), ReachWonWheel},
    };
    return all;
}

const Situation& SituationNamed(const std::string& name) {
    for (const Situation& s : Situations())
        if (name == s.name) return s;
    throw std::out_of_range("no situation " + name);
}

} // namespace pip::guide
