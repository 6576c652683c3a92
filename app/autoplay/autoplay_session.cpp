/*
 * Carries each finished game frame through to a verdict and to the bot's next input. The level
 * watch runs first, then the finite check and the guard against stuck levels; only after these is
 * the screen view built and given to the screen checks and the bot. A false return leaves the
 * reason in error and skips the later steps, so the bot queues nothing from a failed frame.
 */
#include "app/autoplay/autoplay_session.h"

#include "app/autoplay/bot.h"
#include "app/autoplay/finite_check.h"
#include "app/autoplay/player_kind.h"
#include "app/autoplay/sight.h"
#include "engine/core/world.h"

namespace pip {

AutoplaySession::AutoplaySession(eng::World& world, eng::ScriptedInputBackend& input, const Options& options)
    : world_(world), options_(options), watch_(report_), started_(std::chrono::steady_clock::now()) {
    if (options.autoplay) {
        BotOptions bo;
        // A player name that does not parse plays as Quick.
        bo.style = StyleOf(ParsePlayerKind(options.player).value_or(PlayerKind::Quick));
        bo.seed = options.seed;
        bo.chaosSeed = options.chaosSeed;
        bot_ = std::make_unique<Bot>(input, bo);
        report_.player = PlayerKindName(bo.style.kind);
    }
    if (options.checkScreen) report_.screenChecks = checks_.counts();
    // Only the screen checks ask whether a text fits its box.
    view_.measureTexts = options.checkScreen;
    // The first load happened before the session: the watch takes it up now.
    watch_.AfterFrame(world_);
}

// Defined here because the header only declares Bot, and unique_ptr needs the whole type to delete
// it.
AutoplaySession::~AutoplaySession() = default;

bool AutoplaySession::AfterFrame(std::string& error) {
    ++report_.frames;
    report_.simulatedSeconds += world_.time.unscaledDeltaTime;
    // Set before the watch runs, so it judges this frame with the value. The bot acts last, so the
    // figure dates from its previous frame.
    if (bot_) watch_.SetRunnerUnseen(bot_->runnerUnseenSeconds() > kUnseenSeconds);
    watch_.AfterFrame(world_);
    if (options_.checkFinite) {
        std::string which;
        if (!AllTransformsFinite(world_, which)) {
            error = "frame " + std::to_string(report_.frames) + ": a transform of \"" + which + "\" is not finite";
            return false;
        }
    }
    if (options_.autoplay && watch_.secondsThisLoad() > kStuckSeconds) {
        error = "level " + std::to_string(report_.levels + 1) + " of the run did not end in " +
                std::to_string(static_cast<int>(kStuckSeconds)) + " s";
        return false;
    }
    if (!bot_ && !options_.checkScreen) return true;
    // Between the bot's looks the checks and the bot need only the runner
    // and the interface, which a view of the runner's things gives exactly.
    const bool whole = !bot_ || bot_->WillLook(world_.time.unscaledDeltaTime);
    // At 60 frames a second a look falls on about every third frame, since looks are 0.05 s apart.
    const std::string_view only = whole ? std::string_view{} : kRunnerTag;
    view_.attention = bot_ ? bot_->Attention() : 0.0f;
    eng::SeeScreen(world_, world_.input.screenSize, view_, drawable_, only);
    // Attention follows the phase of the bot's last frame, so the frame on which tiles first show
    // is seen near and must be seen again whole.
    if (view_.attention > 0.0f && !bot_->NearViewServes(view_)) {
        view_.attention = 0.0f;
        eng::SeeScreen(world_, world_.input.screenSize, view_, drawable_, only);
    }
    if (options_.checkScreen) {
        std::string breach;
        const bool ok = checks_.Check(world_, view_, breach);
        // Copied before the result is tested, so the report also counts the failing frame.
        report_.screenChecks = checks_.counts();
        if (!ok) {
            report_.screenBreach = "frame " + std::to_string(report_.frames) + ": " + breach;
            error = "screen check failed at " + report_.screenBreach;
            return false;
        }
    }
    if (bot_) bot_->AfterFrame(view_, world_.time.unscaledDeltaTime, whole);
    return true;
}

bool AutoplaySession::Finish(std::string& error) {
    watch_.Finish(world_);
    report_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    if (options_.report.empty()) return true;
    return report_.Write(options_.report, error);
}

} // namespace pip
