#include "app/autoplay/autoplay_session.h"

#include "app/autoplay/bot.h"
#include "app/autoplay/finite_check.h"
#include "engine/core/world.h"

namespace pip {

AutoplaySession::AutoplaySession(eng::World& world, eng::ScriptedInputBackend& input, const Options& options)
    : world_(world), options_(options), watch_(report_), started_(std::chrono::steady_clock::now()) {
    if (options.autoplay) {
        BotOptions bo;
        bo.chaosSeed = options.chaosSeed;
        bot_ = std::make_unique<Bot>(world, input, &watch_, bo);
    }
    // The first load happened before the session: the watch takes it up now.
    watch_.AfterFrame(world_);
}

AutoplaySession::~AutoplaySession() = default;

bool AutoplaySession::AfterFrame(std::string& error) {
    ++report_.frames;
    report_.simulatedSeconds += world_.time.unscaledDeltaTime;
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
    if (bot_) bot_->AfterFrame();
    return true;
}

bool AutoplaySession::Finish(std::string& error) {
    watch_.Finish(world_);
    report_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    if (options_.report.empty()) return true;
    return report_.Write(options_.report, error);
}

} // namespace pip
