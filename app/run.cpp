#include "app/run.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "app/autoplay/autoplay_session.h"
#include "app/autoplay/bot_input_backend.h"
#include "app/data_paths.h"
#include "app/engine_link.h"
#include "app/game_host.h"
#include "app/input_log.h"
#include "app/options.h"
#include "app/run_limits.h"
#include "app/state_hash.h"
#include "engine/core/log.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/input/sdl_input_backend.h"
#include "engine/platform/base_path.h"
#include "engine/platform/window.h"
#include "engine/render/image_io.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/time/frame_loop.h"
#include "game/ui/short_scale.h"

namespace pip {

namespace {

using Clock = std::chrono::steady_clock;

// The keys whose stored values belong to the final state of a run.
const std::vector<std::string> kHashIntKeys = {"Last_Level", "IsSoundOn", "IsMusicOn", "IsVibrationOn"};
const std::vector<std::string> kHashStringKeys = {"score"};

// What decides when a run stops, shared by both drivers.
struct StopRule {
    int frames = -1;
    int levels = -1;
    std::optional<float> at;
    bool Done(const eng::World& w, int framesRun) const {
        if (frames >= 0 && framesRun >= frames) return true;
        // Every level ends in a reload of the scene; the first load is not an end.
        if (levels >= 0 && w.sceneLoadCount() - 1 >= levels) return true;
        if (at && w.time.time >= *at) return true;
        return w.input.quitRequested;
    }
};

StopRule MakeStopRule(const Options& o, bool headless) {
    StopRule r;
    r.frames = o.frames;
    r.levels = o.levels;
    r.at = o.at;
    // A headless run without any limit would never end: give it ten seconds.
    if (headless && r.frames < 0 && r.levels < 0 && !r.at) r.frames = 600;
    return r;
}

// A recording stops the run at the most a replay may hold, so what it wrote
// can always be played back; said once, as the reason the run ended.
bool RecordingFull(const Options& o, const InputLog& log) {
    if (o.record.empty() || log.frames.size() < kMaxReplayFrames) return false;
    eng::Log::Warn("recording: " + o.record + " holds the most frames a replay may (" +
                   std::to_string(kMaxReplayFrames) + "); the run stops here");
    return true;
}

void SnapshotPrefs(const eng::PreferenceStore& prefs, InputLog& log) {
    for (const auto& k : kHashIntKeys)
        if (prefs.HasKey(k)) log.prefs.push_back({k, true, prefs.GetInt(k), {}});
    for (const auto& k : kHashStringKeys)
        if (prefs.HasKey(k)) log.prefs.push_back({k, false, 0, prefs.GetString(k)});
}

void RestorePrefs(eng::PreferenceStore& prefs, const InputLog& log) {
    for (const auto& p : log.prefs) {
        if (p.isInt) prefs.SetInt(p.key, p.intValue);
        else prefs.SetString(p.key, p.text);
    }
}

int Finish(const Options& opt, GameHost& host, InputLog* recorded) {
    if (recorded && !opt.record.empty()) {
        std::string error;
        if (!WriteInputLog(opt.record, *recorded, error)) {
            std::fprintf(stderr, "pipdash: %s\n", error.c_str());
            return 1;
        }
    }
    if (opt.printHash) {
        const uint64_t h = HashWorldState(host.world(), &host.platform().prefs(), kHashIntKeys, kHashStringKeys);
        std::printf("state hash %s\n", HashText(h).c_str());
    }
    return 0;
}

int RunHeadless(const Options& opt, const HostPaths& paths) {
    std::optional<InputLog> replay;
    if (!opt.replay.empty()) {
        std::string error;
        replay = ReadInputLog(opt.replay, error);
        if (!replay) {
            std::fprintf(stderr, "pipdash: %s\n", error.c_str());
            return 1;
        }
    }
    Options effective = opt;
    if (replay) {
        effective.seed = replay->seed;
        effective.frameTime = replay->frameTime;
        effective.endSegment = replay->endSegment;
    }
    auto renderer = eng::Renderer::CreateNull();
    GameHost host;
    std::string error;
    InputLog log;
    auto beforeScene = [&](PlatformServices& p) {
        if (replay) RestorePrefs(p.prefs(), *replay);
        else SnapshotPrefs(p.prefs(), log);
    };
    if (!host.Start(effective, paths, renderer.get(), error, beforeScene, replay.has_value())) {
        std::fprintf(stderr, "pipdash: %s\n", error.c_str());
        return 1;
    }
    eng::World& w = host.world();
    eng::ScriptedInputBackend scripted;
    log.seed = effective.seed;
    log.frameTime = effective.frameTime;
    log.levels = effective.levels;
    log.endSegment = effective.endSegment;
    RecordingInputBackend recorder(scripted, log);
    std::unique_ptr<ReplayInputBackend> player;
    if (replay) player = std::make_unique<ReplayInputBackend>(*replay);

    // A replay's input is the log's: the bot only plays live runs.
    Options sessionOptions = effective;
    if (replay) sessionOptions.autoplay = false;
    std::unique_ptr<AutoplaySession> session;
    if (AutoplaySession::Wanted(sessionOptions)) session = std::make_unique<AutoplaySession>(w, scripted, sessionOptions);

    const StopRule stop = MakeStopRule(effective, true);
    // Frames are kept only when they are to be written: a long soak keeps nothing.
    eng::InputBackend& liveInput = opt.record.empty() ? static_cast<eng::InputBackend&>(scripted) : recorder;
    int framesRun = 0;
    for (;;) {
        if (player) {
            if (player->Finished()) break;
            eng::RunFrame(w, player->NextFrameTime(), player.get());
        } else {
            if (stop.Done(w, framesRun) || RecordingFull(opt, log)) break;
            recorder.SetNextFrameTime(effective.frameTime);
            eng::RunFrame(w, effective.frameTime, &liveInput);
        }
        ++framesRun;
        if (session && !session->AfterFrame(error)) {
            std::fprintf(stderr, "pipdash: %s\n", error.c_str());
            session->Finish(error);
            return 1;
        }
    }
    if (session && !session->Finish(error)) {
        std::fprintf(stderr, "pipdash: %s\n", error.c_str());
        return 1;
    }
    return Finish(opt, host, replay ? nullptr : &log);
}

bool SaveScreenshot(eng::Renderer& renderer, const std::string& path) {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!renderer.ReadPixels(rgba, width, height)) return false;
    eng::Bitmap image;
    image.width = width;
    image.height = height;
    image.rgba = std::move(rgba);
    return eng::WritePng(path, image);
}

int RunWindowed(const Options& opt, const HostPaths& paths) {
    eng::WindowOptions wo;
    wo.width = opt.width;
    wo.height = opt.height;
    wo.fullscreen = opt.fullscreen;
    std::string error;
    auto window = eng::Window::Create(wo, &error);
    if (!window) {
        std::fprintf(stderr, "pipdash: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    // The same picture the desktop entry's icon is; without it the window
    // keeps SDL's own, which is no reason to stop.
    const eng::BitmapResult icon = eng::LoadPng(paths.generated + "/icons/pipdash_128.png");
    if (!icon || !window->SetIcon(icon.image))
        eng::Log::Warn("no window icon: " + (icon ? std::string("refused") : icon.error));
    auto renderer = eng::Renderer::CreateGles();
    if (!renderer->Ok()) {
        std::fprintf(stderr, "pipdash: the renderer failed: %s\n", renderer->Error().c_str());
        return 1;
    }
    GameHost host;
    InputLog log;
    auto beforeScene = [&](PlatformServices& p) { SnapshotPrefs(p.prefs(), log); };
    if (!host.Start(opt, paths, renderer.get(), error, beforeScene)) {
        std::fprintf(stderr, "pipdash: %s\n", error.c_str());
        return 1;
    }
    eng::World& w = host.world();
    eng::RenderSystem* renderSystem = eng::RenderSystem::Install(w, *renderer);
    eng::SdlInputBackend sdlInput(window->Handle());
    log.seed = opt.seed;
    log.frameTime = opt.frameTime;
    log.levels = opt.levels;
    log.endSegment = opt.endSegment;
    // Under --autoplay the bot's pointer replaces the mouse (bot_input_backend.h).
    eng::ScriptedInputBackend botInput;
    BotInputBackend botBackend(sdlInput, botInput);
    eng::InputBackend& liveInput = opt.autoplay ? static_cast<eng::InputBackend&>(botBackend) : sdlInput;
    RecordingInputBackend recorder(liveInput, log);
    eng::InputBackend& frameInput = opt.record.empty() ? liveInput : static_cast<eng::InputBackend&>(recorder);
    std::unique_ptr<AutoplaySession> session;
    if (AutoplaySession::Wanted(opt)) session = std::make_unique<AutoplaySession>(w, botInput, opt);

    const StopRule stop = MakeStopRule(opt, false);
    auto last = Clock::now();
    bool paused = false;
    int framesRun = 0;
    int status = 0;
    while (!stop.Done(w, framesRun) && !RecordingFull(opt, log)) {
        const auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A frame that waited in the background or on a debugger counts as one
        // ordinary frame, not as a jump in the game.
        if (paused || dt > 0.25f) dt = 1.0f / 60.0f;
        if (opt.frames >= 0 || opt.at || opt.frameTimeGiven) dt = opt.frameTime; // screenshot runs are repeatable
        renderSystem->SetDrawableSize(window->DrawableSize());
        if (session) session->SetDrawableSize(window->DrawableSize());
        recorder.SetNextFrameTime(dt);
        eng::RunFrame(w, dt, &frameInput);
        ++framesRun;
        if (session && !session->AfterFrame(error)) {
            std::fprintf(stderr, "pipdash: %s\n", error.c_str());
            // The frame that breached is still in the back buffer: keep it.
            if (session->screenBreached()) {
                const std::string shot = !opt.screenshot.empty() ? opt.screenshot
                                         : !opt.report.empty()   ? opt.report + ".breach.png"
                                                                 : std::string("screen-breach.png");
                if (SaveScreenshot(*renderer, shot)) std::fprintf(stderr, "pipdash: the breached frame is in %s\n", shot.c_str());
            }
            status = 1;
            break;
        }
        if (!renderer->Ok()) {
            std::fprintf(stderr, "pipdash: the renderer failed: %s\n", renderer->Error().c_str());
            status = 1;
            break;
        }
        const bool lastFrame = stop.Done(w, framesRun);
        if (lastFrame && !opt.screenshot.empty() && !SaveScreenshot(*renderer, opt.screenshot)) {
            std::fprintf(stderr, "pipdash: cannot write screenshot %s\n", opt.screenshot.c_str());
            status = 1;
        }
        window->Swap();
        if (w.input.focusLost) paused = true;
        if (w.input.focusGained) paused = false;
        if (paused) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (session && !session->Finish(error)) {
        std::fprintf(stderr, "pipdash: %s\n", error.c_str());
        status = 1;
    }
    const int finish = Finish(opt, host, &log);
    return status != 0 ? status : finish;
}

} // namespace

int RunPipDash(int argc, char** argv) {
    std::string error;
    auto parsed = ParseOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "pipdash: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    const Options& opt = *parsed;
    if (opt.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    LinkEngineComponents();
    // Number texts follow the device's number culture (as stored totals of
    // earlier builds did); a locale the C library cannot open keeps the default.
    try {
        ShortScaleCulture::SetCurrent(ShortScaleCulture::FromLocale(std::locale("")));
    } catch (const std::exception&) {
    }
    const auto paths = LocateData(DefaultDataSearch(opt.assetsDir, eng::ExecutableFolder()), error);
    if (!paths) {
        std::fprintf(stderr, "pipdash: %s\n", error.c_str());
        return 1;
    }
    if (opt.headless || !opt.replay.empty()) return RunHeadless(opt, *paths);
    return RunWindowed(opt, *paths);
}

} // namespace pip
