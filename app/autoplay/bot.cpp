#include "app/autoplay/bot.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "app/autoplay/sight.h"
#include "app/autoplay/tile_reader.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/render/screen_view.h"

namespace pip {

namespace {

// The swerve's finger stays in the middle of the screen; it is lifted and
// put down again before it would leave this band.
constexpr float kFingerBandMin = 0.15f;
constexpr float kFingerBandMax = 0.85f;
// The runner lags the finger by a frame: close half the gap a frame.
constexpr float kSteerGain = 0.5f;
// A finger reports movement once it has moved this far: a slow finger's
// small steps are gathered, as a touch screen reports them.
constexpr float kLeastStepPixels = 3.0f;
// A runner this far (units) from where it should be has the finger at its fastest.
constexpr float kHurryUnits = 1.0f;
// The shortest time over which the aim settles, however quick the player.
constexpr float kLeastSettleSeconds = 0.1f;
// Aims this far apart across the track are two lines, not one line refined.
constexpr float kOtherLineUnits = 0.6f;
// Seconds between seeing the wheel stop and claiming, so the product is read.
constexpr float kClaimAfterStopSeconds = 1.0f;
// Without a readable chain end this long after the tiles came, any tile is tried.
constexpr float kGiveUpReadingSeconds = 4.0f;

glm::vec2 CentreOfText(const eng::ScreenView& view, const char* text) {
    const eng::SeenWidget* w = view.Text(text);
    return w ? w->screen.center() : glm::vec2(-1.0f);
}

bool Shows(const eng::ScreenView& view, const char* text) { return view.Text(text) != nullptr; }

// The front-most tappable widget whose rectangle holds p.
const eng::SeenWidget* TappableAt(const eng::ScreenView& view, glm::vec2 p) {
    for (auto it = view.widgets.rbegin(); it != view.widgets.rend(); ++it)
        if (it->tappable && it->screen.Contains(p)) return &*it;
    return nullptr;
}

// A point over no interface at all, for swerving and finale taps.
std::optional<glm::vec2> FreePoint(const eng::ScreenView& view, glm::vec2 preferred) {
    const glm::vec2 size(view.size);
    if (!view.WidgetAt(preferred)) return preferred;
    for (float fy : {0.45f, 0.55f, 0.35f, 0.65f, 0.25f, 0.75f})
        for (float fx : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
            const glm::vec2 p(size.x * fx, size.y * fy);
            if (!view.WidgetAt(p)) return p;
        }
    return std::nullopt;
}

} // namespace

Bot::Bot(eng::ScriptedInputBackend& input, BotOptions options)
    : input_(input), options_(options), whims_(options.seed * 2654435761u + 17u), chaosRandom_(options.chaosSeed.value_or(1)) {}

Bot::Phase Bot::PhaseOf(const eng::ScreenView& view) const {
    if (Shows(view, "SETTINGS")) return Phase::Settings;
    if (Shows(view, "RETRY")) return Phase::Lost;
    if (Shows(view, "LEVEL COMPLETE!")) return Phase::Won;
    if (!ReadTiles(view).empty()) return Phase::Dominos;
    if (Shows(view, "TAP  TAP  TAP!")) return Phase::Finale;
    if (Shows(view, "TAP TO START")) return Phase::Start;
    return Phase::Run;
}

void Bot::EnterPhase(Phase phase) {
    if (phase == Phase::Start && phase_ != Phase::Start) {
        // A start screen is a new level: its breaks and wheel are still to come.
        runSeconds_ = 0.0f;
        settingsBreakTaken_ = focusBreakTaken_ = false;
        wheelStopped_ = false;
        lastRunner_.reset();
        decisions_.clear();
        aim_.reset();
        tilesSeen_ = -1;
        chainEnd_.reset();
    }
    phase_ = phase;
    phaseStart_ = now_;
    pendingTap_.reset();
    if (phase != Phase::Run && phase != Phase::Dominos) Release();
}

void Bot::Release() {
    if (!held_) return;
    input_.Up(pointer_);
    held_ = false;
    pendingPixels_ = 0.0f;
}

void Bot::Tap(glm::vec2 p) {
    Release();
    input_.Down(p);
    input_.Up(p);
    pointer_ = p;
    lastTapAt_ = now_;
}

void Bot::TapSoon(glm::vec2 p, float delay) {
    if (pendingTap_ || p.x < 0.0f) return;
    const double earliest = std::max(phaseStart_ + kButtonPauseSeconds, lastTapAt_ + kButtonPauseSeconds);
    pendingTap_ = std::make_pair(std::max(now_ + delay, earliest), p);
}

void Bot::PlayWon(const eng::ScreenView& view) {
    const float waited = static_cast<float>(now_ - phaseStart_);
    if (!wheelStopped_) {
        // The pointer's tip and the zone labels: the nearest label is the zone it points at.
        const eng::SeenWidget* tip = view.Widget("Tip");
        const eng::SeenWidget* best = view.Text("x5");
        if (tip && best) {
            const eng::SeenWidget* nearest = nullptr;
            float nearestDistance = 1e9f;
            for (const eng::SeenWidget& w : view.widgets) {
                if (!w.isText || w.text.size() != 2 || w.text[0] != 'x') continue;
                const float d = std::fabs(w.screen.center().x - tip->screen.center().x);
                if (d < nearestDistance) {
                    nearestDistance = d;
                    nearest = &w;
                }
            }
            const bool good = nearest == best || waited > kWheelPatienceSeconds;
            if (const eng::SeenWidget* wheel = TappableAt(view, best->screen.center()); wheel && good && !pendingTap_) {
                TapSoon(best->screen.center(), options_.style.reactionSeconds);
                wheelStopped_ = true;
                wheelStoppedAt_ = pendingTap_ ? pendingTap_->first : now_;
            }
            return;
        }
        wheelStopped_ = true;
        wheelStoppedAt_ = now_;
    }
    if (now_ < wheelStoppedAt_ + kClaimAfterStopSeconds) return;
    glm::vec2 claim = CentreOfText(view, "CLAIM");
    if (claim.x < 0.0f) claim = CentreOfText(view, "No thanks, just collect");
    TapSoon(claim, options_.style.reactionSeconds);
}

void Bot::PlayDominos(const eng::ScreenView& view, float dt) {
    const std::vector<SeenTile> tiles = ReadTiles(view);
    if (static_cast<int>(tiles.size()) != tilesSeen_) {
        // One fewer tile after a tap: it was taken, and its far number ends
        // the chain now. More tiles than before: a new section.
        if (tilesSeen_ > 0 && static_cast<int>(tiles.size()) == tilesSeen_ - 1 && lastPick_) chainEnd_ = lastPick_->second;
        else if (static_cast<int>(tiles.size()) > tilesSeen_) chainEnd_.reset();
        lastPick_.reset();
        refused_.clear();
        tilesSeen_ = static_cast<int>(tiles.size());
        tileDecideAt_ = now_ + whims_.Range(options_.style.tileSecondsMin, options_.style.tileSecondsMax);
    }
    // The chain is read whenever it is in view and remembered while it is
    // not (the runner creeps on over it while the player thinks).
    if (looked_)
        if (std::optional<RunnerSighting> runner = SeeRunner(view))
            if (std::optional<int> end = ReadChainEnd(view, runner->feet, AheadOf(view))) chainEnd_ = *end;
    // While it reads the tiles the runner runs on: the finger keeps
    // steering, and leaves the track only for the tap on a tile.
    if (now_ < tileDecideAt_ || pendingTap_ || tiles.empty()) {
        if (!pendingTap_) Steer(view, dt);
        return;
    }
    // A tile tapped that is still there was refused: it is not tried again
    // while these tiles stand.
    if (lastPick_) {
        refused_.emplace_back(lastPick_->first, lastPick_->second);
        lastPick_.reset();
    }
    std::vector<SeenTile> open;
    for (const SeenTile& t : tiles)
        if (std::find(refused_.begin(), refused_.end(), std::make_pair(t.first, t.second)) == refused_.end()) open.push_back(t);
    if (open.empty()) {
        refused_.clear();
        open = tiles;
    }
    int pick = chainEnd_ ? ChooseTile(open, *chainEnd_, options_.style.thinksAhead) : -1;
    if (pick < 0) {
        // Nothing fits what it remembers: it looks again, and in the end tries one.
        if (now_ < tileDecideAt_ + kGiveUpReadingSeconds) return;
        pick = whims_.Range(0, static_cast<int>(open.size()));
    }
    lastPick_ = open[static_cast<size_t>(pick)];
    TapSoon(lastPick_->tapAt, 0.0f);
    tileDecideAt_ = now_ + whims_.Range(options_.style.tileSecondsMin, options_.style.tileSecondsMax);
}

void Bot::PlayFinale(const eng::ScreenView& view) {
    if (now_ < nextFinaleTapAt_) return;
    if (auto p = FreePoint(view, glm::vec2(view.size) * 0.5f)) {
        Tap(*p);
        nextFinaleTapAt_ = now_ + 1.0 / whims_.Range(options_.style.tapsPerSecondMin, options_.style.tapsPerSecondMax);
    }
}

bool Bot::Distracted(const eng::ScreenView& view) {
    const PlayerStyle& s = options_.style;
    if (s.settingsSeconds > 0.0f && !settingsBreakTaken_ && runSeconds_ >= kSettingsBreakAt) {
        if (const eng::SeenWidget* gear = view.Widget("SettingsButton"); gear && gear->tappable) {
            settingsBreakTaken_ = true;
            Tap(gear->screen.center());
            settingsUntil_ = now_ + s.settingsSeconds;
            return true;
        }
    }
    if (s.unfocusedSeconds > 0.0f && !focusBreakTaken_ && runSeconds_ >= kFocusBreakAt) {
        focusBreakTaken_ = true;
        Release();
        input_.LoseFocus();
        unfocusedUntil_ = now_ + s.unfocusedSeconds;
        return true;
    }
    return false;
}

void Bot::PlayRun(const eng::ScreenView& view, float dt) {
    runSeconds_ += dt;
    if (Distracted(view)) return;
    Steer(view, dt);
}

void Bot::Steer(const eng::ScreenView& view, float dt) {
    const std::optional<RunnerSighting> runner = SeeRunner(view);
    if (!runner) {
        unseen_ += dt;
        lastRunner_.reset();
        Release();
        return;
    }
    unseen_ = 0.0f;
    const glm::vec3 ahead = AheadOf(view);
    const glm::vec3 right = RightOf(ahead);
    if (lastRunner_ && dt > 0.0f) {
        const glm::vec3 moved = runner->centre - *lastRunner_;
        const float forward = glm::dot(moved, ahead) / dt;
        speed_ += (std::clamp(forward, 0.0f, 40.0f) - speed_) * 0.1f;
        // What the last step of the finger did to the runner: the drag's
        // response, learned as a player learns it. Not while the tiles are
        // up: the runner does not swerve then, and the creep's slight drift
        // under the puzzle camera would teach a response many times too
        // weak (the finger then flies across the screen once the run resumes).
        if (phase_ == Phase::Run && std::fabs(lastMovePixels_) >= kLeastStepPixels) {
            const float sample = glm::dot(moved, right) / lastMovePixels_;
            if (sample > 0.002f && sample < 0.2f) unitsPerPixel_ += (sample - unitsPerPixel_) * 0.2f;
        }
    }
    lastRunner_ = runner->centre;
    lastMovePixels_ = 0.0f;

    const PlayerStyle& s = options_.style;
    if (!held_ || strokeSpeed_ <= 0.0f) strokeSpeed_ = whims_.Range(s.dragPixelsPerSecondMin, s.dragPixelsPerSecondMax);
    // A player aims where the runner will be once the finger has acted: a
    // reaction time on, and a slice more.
    const int lead = 1 + static_cast<int>(std::lround(s.reactionSeconds * speed_ / SightPlanner::kSliceLength));
    sinceLook_ += dt;
    if (looked_) {
        // It plans with the fastest its finger goes: in a hurry it moves faster.
        const SteerTarget plan = planner_.Plan(view, *runner, ahead, speed_, s.dragPixelsPerSecondMax * unitsPerPixel_, lead,
                                               aim_ && s.holdsToLine ? &*aim_ : nullptr);
        if (!plan.valid) return;
        // The aim settles over a reaction time: two near-equal lines that
        // the plan swaps between look by look do not pull the finger to and fro.
        const float settle = std::clamp(
            sinceLook_ / std::max(std::max(0.25f * s.reactionSeconds, kLeastSettleSeconds), sinceLook_), 0.0f, 1.0f);
        // A line that holds to its choice changes it whole: half way between
        // two lines is neither of them, and may be the block between them.
        const bool changedLine = aim_ && s.holdsToLine && std::fabs(glm::dot(plan.aim - *aim_, right)) > kOtherLineUnits;
        aim_ = aim_ && !changedLine ? glm::mix(*aim_, plan.aim, settle) : plan.aim;
        sinceLook_ = 0.0f;
    }
    if (!aim_) return;
    decisions_.push_back({now_, *aim_});
    // The finger acts on what was seen a reaction time ago.
    while (decisions_.size() > 1 && decisions_[1].at <= now_ - s.reactionSeconds) decisions_.pop_front();
    const Decision& acted = decisions_.front();
    if (acted.at > now_ - s.reactionSeconds) return;

    screen_ = glm::vec2(view.size);
    if (!held_) {
        // The first frame of a stroke only puts the finger down.
        if (auto p = FreePoint(view, glm::vec2(screen_.x * 0.5f, screen_.y * 0.3f))) {
            input_.Down(*p);
            pointer_ = *p;
            held_ = true;
            pendingPixels_ = 0.0f;
        }
        return;
    }
    const float error = glm::dot(acted.target - runner->feet, right);
    // The stroke's own pace, or faster the further the runner is from where it should be.
    const float urgency = std::clamp(std::fabs(error) / kHurryUnits, 0.0f, 1.0f);
    const float pace = std::max(strokeSpeed_, s.dragPixelsPerSecondMin + (s.dragPixelsPerSecondMax - s.dragPixelsPerSecondMin) * urgency);
    const float most = pace * dt;
    pendingPixels_ += std::clamp(error / unitsPerPixel_ * kSteerGain, -most, most);
    if (std::fabs(error) < 0.04f) pendingPixels_ = 0.0f;
    if (std::fabs(pendingPixels_) < kLeastStepPixels) return;
    const float x = pointer_.x + pendingPixels_;
    if (x < screen_.x * kFingerBandMin || x > screen_.x * kFingerBandMax) {
        Release();
        return;
    }
    pointer_.x = x;
    lastMovePixels_ = pendingPixels_;
    pendingPixels_ = 0.0f;
    input_.Move(pointer_);
}

bool Bot::Chaos(const eng::ScreenView& view) {
    if (!options_.chaosSeed) return false;
    const glm::vec2 size(view.size);
    if (chaosFrames_ > 0) {
        pointer_ = glm::clamp(pointer_ + chaosVelocity_, glm::vec2(0.0f), size - 1.0f);
        if (--chaosFrames_ == 0) {
            input_.Up(pointer_);
            held_ = false;
            chaosCooldown_ = chaosRandom_.Range(0.5f, 4.0f);
        } else {
            input_.Move(pointer_);
        }
        return true;
    }
    chaosCooldown_ -= 1.0f / 60.0f;
    if (chaosCooldown_ > 0.0f) return false;
    Release();
    // One draw per statement: the order in which a call's arguments are
    // evaluated is the compiler's choice (g++ and clang differ), and two
    // draws in one call would make the release and the sanitizer build tap
    // different places from the same seed.
    const float x = chaosRandom_.Range(0.0f, size.x - 1.0f);
    const float y = chaosRandom_.Range(0.0f, size.y - 1.0f);
    const glm::vec2 p(x, y);
    if (chaosRandom_.Range(0, 2) == 0) {
        Tap(p);
        chaosCooldown_ = chaosRandom_.Range(0.5f, 4.0f);
        return true;
    }
    input_.Down(p);
    pointer_ = p;
    held_ = true;
    chaosFrames_ = chaosRandom_.Range(5, 40);
    const float vx = chaosRandom_.Range(-30.0f, 30.0f);
    const float vy = chaosRandom_.Range(-10.0f, 10.0f);
    chaosVelocity_ = glm::vec2(vx, vy);
    return true;
}

void Bot::AfterFrame(const eng::ScreenView& view, float realSeconds, bool looked) {
    now_ += realSeconds;
    looked_ = looked;
    // The next look is due a look's length after this one, however long
    // the frames are (one a frame when frames are longer).
    if (looked) nextLookAt_ = now_ + kLookSeconds - 1e-4;
    screen_ = glm::vec2(view.size);
    // Away from the window: nothing is seen and nothing is done until back.
    if (unfocusedUntil_ > 0.0) {
        if (now_ < unfocusedUntil_) return;
        input_.GainFocus();
        unfocusedUntil_ = -1.0;
    }
    if (Chaos(view)) return;
    const Phase phase = PhaseOf(view);
    if (phase != phase_) EnterPhase(phase);
    if (pendingTap_ && now_ >= pendingTap_->first) {
        Tap(pendingTap_->second);
        pendingTap_.reset();
        return;
    }
    switch (phase) {
    case Phase::Settings:
        // The distracted player keeps the card open for its break.
        if (const eng::SeenWidget* close = view.Widget("Close"); close && now_ >= settingsUntil_)
            TapSoon(close->screen.center(), options_.style.reactionSeconds);
        break;
    case Phase::Lost: TapSoon(CentreOfText(view, "RETRY"), options_.style.reactionSeconds); break;
    case Phase::Won: PlayWon(view); break;
    case Phase::Dominos: PlayDominos(view, realSeconds); break;
    case Phase::Finale: PlayFinale(view); break;
    case Phase::Start: TapSoon(CentreOfText(view, "TAP TO START"), options_.style.reactionSeconds); break;
    case Phase::Run: PlayRun(view, realSeconds); break;
    case Phase::None: break;
    }
}

} // namespace pip
