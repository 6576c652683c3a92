/*
 * Holds each frame's view against what the game state says should be on screen, and stops at the
 * first breach with a sentence saying what was seen. Check is the way in: it resets the per-load
 * state when the scene-load count has changed, then runs framing, texts, phases and won money in
 * that order. The checks take what is shown from the view and the game's moment from its
 * singletons. Their timers add up frame time, so Check must run once per frame.
 */
#include "app/autoplay/screen_checks.h"

#include <cmath>
#include <cstdio>

#include <glm/glm.hpp>

#include "app/autoplay/sight.h"
#include "app/autoplay/tile_reader.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_rig.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/screen_view.h"
#include "game/character/character_control.h"
#include "game/dominos/missing_part_generator.h"
#include "game/flow/game_controller.h"
#include "game/flow/score_manager.h"
#include "game/runner/player_controller.h"
#include "game/flow/short_scale.h"
#include "game/ui/ui_manager.h"

namespace pip {

namespace {

// The rig that frames the run; the others (intro, puzzle, win, finale) frame their own moments.
constexpr const char* kGameRig = "vCamGame";
constexpr float kFrameSideShare = 0.15f; // each side outside the middle 70 %
constexpr float kFrameTopShare = 0.85f;
// How far past its section's end mark, or past its last piece without a
// mark, the runner may be while the section's tiles are up.
constexpr float kPastEnd = 1.0f;
constexpr float kPastLastPiece = 2.5f;

std::string Pixels(glm::vec2 p) {
    char b[64];
    std::snprintf(b, sizeof b, "(%.0f, %.0f)", p.x, p.y);
    return b;
}

bool Tapping(const eng::Object* player) {
    // Phases passes the player without testing it, so null has to read as not tapping.
    if (!player) return false;
    const auto* pc = player->GetComponent<PlayerController>();
    const auto* cc = player->GetComponent<CharacterControl>();
    // Either component's flag is enough, and a component that is absent counts as false.
    return (pc && pc->startEndTaping) || (cc && cc->startEndTaping);
}

bool GaugeShown(const eng::ScreenView& view) {
    if (view.Text("TAP  TAP  TAP!")) return true;
    for (const eng::SeenWidget& w : view.widgets)
        if (w.parent == "TapGauge") return true;
    return false;
}

// A money text as the formatter writes it, or a plain number that reads the same.
bool ShowsAmount(const std::string& text, double amount) {
    // The text may be the formatter's output at either precision, 3 or 0. From a million up
    // nothing looser is accepted.
    if (text == ShortScale::ParseDouble(amount, 3, 1000000.0, true) || text == ShortScale::ParseDouble(amount, 0, 1000000.0, true))
        return true;
    std::string digits;
    // Drops signs, separators and letters, so "$1,250" becomes "1250".
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.') digits += c;
    if (digits.empty() || amount >= 1000000.0) return false;
    // Half a unit of slack covers rounding: a shown 250 matches 249.6, but not 249.4.
    return std::fabs(std::atof(digits.c_str()) - amount) < 0.5;
}

} // namespace

// Clears what belongs to one load and takes the ledger's total as the baseline WonMoney subtracts.
// The frame counts are left alone, as they run over the whole run.
void ScreenChecks::BeginLoad(eng::World& world) {
    player_ = world.Find("Player");
    const ScoreManager* ledger = ScoreManager::Instance.Get();
    totalAtLoad_ = ledger ? ledger->totalMoney : 0.0;
    finaleSeen_ = false;
    sinceFinale_ = promptAlone_ = wheelPromptAfterStop_ = wonShown_ = 0.0f;
    wonChecked_ = false;
}

bool ScreenChecks::Framing(eng::World& world, const eng::ScreenView& view, std::string& breach) {
    const GameController* gc = GameController::Instance.Get();
    const eng::CameraBrain* brain = eng::CameraBrain::Find(world);
    const eng::CameraRig* live = brain ? brain->LiveRig() : nullptr;
    const eng::Object* player = player_.Get();
    // Frames outside settled play pass without being counted. `live` is tested before IsBlending
    // because a live rig implies that `brain` is not null.
    if (!gc || !gc->isGameStarted || gc->isGameOver || gc->isGameWon || !live || brain->IsBlending() || !player ||
        !player->activeInHierarchy() || live->object().name() != kGameRig || Tapping(player))
        return true;
    ++counts_["framing"];
    const std::optional<RunnerSighting> seen = SeeRunner(view);
    // The drawn centre is preferred; the object's own position stands in when no runner part is in
    // the view.
    const glm::vec3 p = seen ? view.Project(seen->centre) : view.Project(player->transform().position());
    const glm::vec2 size(view.size);
    // Depth comes first, since x and y mean nothing for a point behind the camera.
    if (p.z <= 0.0f) {
        breach = "framing: the runner is behind the game camera";
        return false;
    }
    // In a 1080 by 1920 frame x may run from 162 to 918 and y from 0 to 1632.
    const bool inside = p.x >= size.x * kFrameSideShare && p.x <= size.x * (1.0f - kFrameSideShare) && p.y >= 0.0f &&
                        p.y <= size.y * kFrameTopShare;
    if (!inside) {
        breach = "framing: the runner's centre is at " + Pixels(glm::vec2(p)) + " of a " + Pixels(size) +
                 " frame, outside the middle 70 % of its width or the lower 85 % of its height";
        return false;
    }
    return true;
}

bool ScreenChecks::Texts(const eng::ScreenView& view, std::string& breach) {
    ++counts_["texts"];
    for (const eng::SeenWidget& w : view.widgets) {
        if (!w.isText || w.fits) continue;
        breach = "texts: \"" + w.text + "\" (" + w.parent + "/" + w.name + ") is " + Pixels(w.textSize) +
                 " pixels in a box of " + Pixels(w.boxSize);
        return false;
    }
    return true;
}

bool ScreenChecks::Phases(eng::World& world, const eng::ScreenView& view, float dt, std::string& breach) {
    (void)world;
    ++counts_["phases"];
    const GameController* gc = GameController::Instance.Get();
    // No controller means no UI either, which turns off the checks below that need one.
    const UIManager* ui = gc ? UIManager::Instance.Get() : nullptr;
    const eng::Object* player = player_.Get();

    const std::vector<SeenTile> tiles = ReadTiles(view);
    if (!tiles.empty() && ui && player) {
        if (const MissingPartGenerator* section = ui->currentDominoTrackScript.Get()) {
            // The section ends at its end mark, or else a little after its last piece.
            const glm::vec3 ahead = section->transform().forward();
            // Stays at this floor when there is neither an end mark nor a piece; the -1e8 test
            // below then skips the comparison.
            float endAlong = -1e9f;
            if (const eng::Object* end = section->End.Get()) {
                endAlong = glm::dot(end->transform().position(), ahead) + kPastEnd;
            } else {
                for (const auto& h : section->InstantiatedDominos)
                    if (const eng::Object* piece = h.Get())
                        endAlong = std::max(endAlong, glm::dot(piece->transform().position(), ahead) + kPastLastPiece);
            }
            const float runnerAlong = glm::dot(player->transform().position(), ahead);
            if (endAlong > -1e8f && runnerAlong > endAlong) {
                breach = "phases: " + std::to_string(tiles.size()) + " choice tiles are shown with the runner " +
                         std::to_string(runnerAlong - endAlong) + " units past the end of their section";
                return false;
            }
        }
    }
    // One frame with a tile, or without the prompt, puts the timer back to zero, so only an
    // unbroken spell counts.
    promptAlone_ = tiles.empty() && view.Text("PICK THE NEXT PIECE") ? promptAlone_ + dt : 0.0f;
    if (promptAlone_ > kGraceSeconds) {
        breach = "phases: \"PICK THE NEXT PIECE\" is shown without a tile to pick";
        return false;
    }

    if (Tapping(player)) {
        // Remembered until the next load, so the time since tapping goes on growing and a gauge
        // that comes back late is caught too.
        finaleSeen_ = true;
        sinceFinale_ = 0.0f;
    } else if (finaleSeen_) {
        sinceFinale_ += dt;
        if (sinceFinale_ > kGraceSeconds && GaugeShown(view)) {
            breach = "phases: the tap gauge is shown " + std::to_string(sinceFinale_) + " s after its finale's tapping ended";
            return false;
        }
    }

    const bool stopped = ui && ui->isLuckWheelClicked;
    // Counts only while the wheel is stopped and its prompt is still up; otherwise it starts again
    // from zero.
    wheelPromptAfterStop_ = stopped && view.Text("TAP THE WHEEL TO STOP IT") ? wheelPromptAfterStop_ + dt : 0.0f;
    if (wheelPromptAfterStop_ > kGraceSeconds) {
        breach = "phases: \"TAP THE WHEEL TO STOP IT\" is shown after the wheel stopped";
        return false;
    }
    return true;
}

bool ScreenChecks::WonMoney(eng::World& world, const eng::ScreenView& view, float dt, std::string& breach) {
    (void)world;
    const GameController* gc = GameController::Instance.Get();
    const UIManager* ui = gc ? UIManager::Instance.Get() : nullptr;
    wonShown_ = view.Text("LEVEL COMPLETE!") ? wonShown_ + dt : 0.0f;
    // Made at most once per load, after the panel has been up without a break for the settling
    // time. Once the wheel is clicked the comparison is no longer made.
    if (wonChecked_ || wonShown_ < kWonSettleSeconds || !ui || ui->isLuckWheelClicked) return true;
    const ScoreManager* ledger = ScoreManager::Instance.Get();
    const eng::SeenWidget* shown = view.Widget("StageMoney");
    // Leaves before wonChecked_ is set, so a missing ledger only puts the check off to a later
    // frame.
    if (!ledger) return true;
    wonChecked_ = true;
    ++counts_["won_money"];
    // After the character's finale the coins are in the total already;
    // after the dance they wait as stage money for the wheel.
    const double credited = ledger->totalMoney - totalAtLoad_;
    // With 100 at load and 340 now, 240 is expected; with the total unchanged, the stage money is.
    const double expected = credited > 0.0 ? credited : ledger->currentStageMoney;
    if (!shown || !ShowsAmount(shown->text, expected)) {
        breach = "won money: the won panel shows \"" + (shown ? shown->text : std::string("nothing")) + "\", the level credited " +
                 ShortScale::ParseDouble(expected, 3, 1000000.0, true);
        return false;
    }
    return true;
}

bool ScreenChecks::Check(eng::World& world, const eng::ScreenView& view, std::string& breach) {
    // seenLoads_ starts at -1, so the first frame also begins a load.
    if (world.sceneLoadCount() != seenLoads_) {
        seenLoads_ = world.sceneLoadCount();
        BeginLoad(world);
    }
    const float dt = world.time.unscaledDeltaTime;
    // The chain stops at the first failure, so the checks after it neither count that frame nor
    // advance their timers.
    return Framing(world, view, breach) && Texts(view, breach) && Phases(world, view, dt, breach) &&
           WonMoney(world, view, dt, breach);
}

} // namespace pip
