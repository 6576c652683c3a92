#include "app/run.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/autoplay/autoplay_session.h"
#include "app/autoplay/bot_input_backend.h"
#include "app/data_paths.h"
#include "app/engine_link.h"
#include "app/focus_pause.h"
#include "app/game_host.h"
#include "app/input_log.h"
#include "app/options.h"
#include "app/run_limits.h"
#include "app/shader_warm_up.h"
#include "app/start_timing.h"
#include "app/state_hash.h"
#include "engine/core/log.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/input/sdl_input_backend.h"
#include "engine/platform/base_path.h"
#include "engine/platform/gl_driver_preload.h"
#include "engine/platform/window.h"
#include "engine/render/gl_cache_probe.h"
#ifdef __EMSCRIPTEN__
#include "app/page_exports.h"
#include "engine/platform/web_page.h"
#endif
#include "engine/render/image_io.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/time/frame_loop.h"
#include "game/flow/short_scale.h"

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
        return w.input.quitRequested || w.quitRequested();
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
        // Motion only seen rests while nothing draws it (all of a headless
        // run): bring it up to date, so a run's state is the same drawn or not.
        host.world().tweens.ClearCosmeticReach();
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
    // A replay of a windowed run meets its focus changes again.
    FocusPause focusPause;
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
        focusPause.AfterFrame(w);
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

// One windowed run, a frame at a time. The desktop loops over Frame() until
// it says the run is over; the page hands Frame() to the browser, which calls
// it once per displayed frame (a blocking loop would freeze the tab).
class WindowedRun {
public:
    WindowedRun(const Options& opt, StartTiming& timing) : opt_(opt), stop_(MakeStopRule(opt, false)), timing_(timing) {}

    // False, with status() set, when the run cannot start.
    bool Start(const HostPaths& paths) {
        std::string error;
        // First of all: the GL driver's load is the longest part of making
        // the window, and needs nothing of ours.
        glPreload_ = eng::GlDriverPreload::Start();
        auto beforeScene = [&](PlatformServices& p) { SnapshotPrefs(p.prefs(), log_); };
        if (!host_.StartPlatform(opt_, paths, error, beforeScene)) return Fail(error);
        // The game reads, checks and builds its scene while the window and
        // its GL context are made (loading the GL driver is most of that).
        // Nothing the worker touches is a device or GL: the renderer is
        // attached after the join.
        std::string gameError;
        bool gameOk = false;
        double gameMs = 0, picturesMs = 0;
        eng::BitmapResult icon;
        auto startGame = [&] {
            const auto began = Clock::now();
            try {
                gameOk = host_.StartGame(opt_, paths, nullptr, gameError);
                gameMs = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
#ifndef __EMSCRIPTEN__
                // The window usually takes longer than the game: the first
                // frame's pictures are made in that time. Full screen, its
                // size is not known yet.
                if (gameOk && !opt_.fullscreen) {
                    host_.PrepareFirstFrame({opt_.width, opt_.height});
                    picturesMs = std::chrono::duration<double, std::milli>(Clock::now() - began).count() - gameMs;
                }
                // The same picture the desktop entry's icon is, read here
                // rather than between the window and its first frame.
                if (gameOk) icon = eng::LoadPng(paths.generated + "/icons/pipdash_128.png");
#endif
            } catch (const std::exception& e) {
                gameOk = false; // the game may have started and its pictures not
                gameError = std::string("the game did not start: ") + e.what();
            } catch (...) {
                // Past the thread it would end the process without a word.
                gameOk = false;
                gameError = "the game did not start: an unknown exception";
            }
        };
#ifdef __EMSCRIPTEN__
        // The page has no threads of ours: one after the other.
        startGame();
        const bool windowOk = OpenWindow(error);
#else
        std::jthread game(startGame); // joined on every way out of here
        const bool windowOk = OpenWindow(error);
        game.join();
#endif
        if (!windowOk) return Fail(error);
        if (!gameOk) return Fail(gameError);
#ifndef __EMSCRIPTEN__
        // Without it the window keeps SDL's own, which is no reason to stop.
        // (A page's icon is its tab's.)
        if (!icon || !window_->SetIcon(icon.image))
            eng::Log::Warn("no window icon: " + (icon ? std::string("refused") : icon.error));
#endif
        host_.AttachRenderer(renderer_.get());
        timing_.Lap("wait for the game");
        timing_.Note("game on its thread", gameMs);
        timing_.Note("pictures on its thread", picturesMs);
        eng::World& w = host_.world();
        renderSystem_ = eng::RenderSystem::Install(w, *renderer_);
        sdlInput_ = std::make_unique<eng::SdlInputBackend>(window_->Handle());
        log_.seed = opt_.seed;
        log_.frameTime = opt_.frameTime;
        log_.levels = opt_.levels;
        log_.endSegment = opt_.endSegment;
        // Under --autoplay the bot's pointer replaces the mouse (bot_input_backend.h).
        botBackend_ = std::make_unique<BotInputBackend>(*sdlInput_, botInput_);
        eng::InputBackend& liveInput =
            opt_.autoplay ? static_cast<eng::InputBackend&>(*botBackend_) : *sdlInput_;
        recorder_ = std::make_unique<RecordingInputBackend>(liveInput, log_);
        // Frames are kept only when they are to be written: a long play keeps nothing.
        frameInput_ = opt_.record.empty() ? &liveInput : static_cast<eng::InputBackend*>(recorder_.get());
        if (AutoplaySession::Wanted(opt_)) session_ = std::make_unique<AutoplaySession>(w, botInput_, opt_);
        last_ = Clock::now();
        return true;
    }

    // False once the run is over (asked to stop, or failed: see status()).
    bool Frame() {
        eng::World& w = host_.world();
        if (stop_.Done(w, framesRun_) || RecordingFull(opt_, log_)) return false;
        const auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last_).count();
        last_ = now;
#ifdef __EMSCRIPTEN__
        WebPageFrame();
        // The browser keeps calling while the page is hidden only now and
        // then; the game holds still until it is shown (or focused) again.
        if (paused_) {
            PollFocus();
            return true;
        }
#endif
        // A frame that waited in the background or on a debugger counts as one
        // ordinary frame, not as a jump in the game.
        if (paused_ || dt > 0.25f) dt = 1.0f / 60.0f;
        if (opt_.frames >= 0 || opt_.at || opt_.frameTimeGiven) dt = opt_.frameTime; // screenshot runs are repeatable
        renderSystem_->SetDrawableSize(window_->DrawableSize());
        if (session_) session_->SetDrawableSize(window_->DrawableSize());
        recorder_->SetNextFrameTime(dt);
        eng::RunFrame(w, dt, frameInput_);
        ++framesRun_;
        std::string error;
        if (session_ && !session_->AfterFrame(error)) {
            // The frame that breached is still in the back buffer: keep it.
            if (session_->screenBreached()) {
                const std::string shot = !opt_.screenshot.empty() ? opt_.screenshot
                                         : !opt_.report.empty()   ? opt_.report + ".breach.png"
                                                                  : std::string("screen-breach.png");
                if (SaveScreenshot(*renderer_, shot)) std::fprintf(stderr, "pipdash: the breached frame is in %s\n", shot.c_str());
            }
            return Fail(error);
        }
        if (!renderer_->Ok()) return Fail("the renderer failed: " + renderer_->Error());
        const bool lastFrame = stop_.Done(w, framesRun_);
        if (lastFrame && !opt_.screenshot.empty() && !SaveScreenshot(*renderer_, opt_.screenshot)) {
            std::fprintf(stderr, "pipdash: cannot write screenshot %s\n", opt_.screenshot.c_str());
            status_ = 1;
        }
        window_->Swap();
        if (framesRun_ == 1 && opt_.timeStart) {
            timing_.Lap("first frame");
            std::printf("%s\n", timing_.Report().c_str());
            std::fflush(stdout);
        }
        if (framesRun_ == 1) renderer_->FinishStart();
        // Its helper windows go as soon as their workers are through.
        if (shaderWarmUp_ && shaderWarmUp_->Done()) shaderWarmUp_.reset();
#ifdef __EMSCRIPTEN__
        if (framesRun_ == 1) eng::TellPageFirstFrame();
#endif
        // The game's clock stops with the window in the background, so play
        // does not go on behind it (focus_pause.h).
        focusPause_.AfterFrame(w);
        paused_ = focusPause_.paused();
#ifndef __EMSCRIPTEN__
        if (paused_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
#endif
        return true;
    }

    // Once, after the last frame: the report, the recording, the hash.
    int Finish() {
        std::string error;
        if (session_ && !session_->Finish(error)) {
            std::fprintf(stderr, "pipdash: %s\n", error.c_str());
            status_ = 1;
        }
        const int finish = pip::Finish(opt_, host_, &log_);
        return status_ != 0 ? status_ : finish;
    }

    int status() const { return status_; }
    GameHost& host() { return host_; }
    eng::Renderer& renderer() { return *renderer_; }

private:
    // The window and the renderer (shaders compiled), on the main thread; its
    // icon is set once the game's thread, which reads it, is through.
    bool OpenWindow(std::string& error) {
        eng::WindowOptions wo;
        wo.width = opt_.width;
        wo.height = opt_.height;
        wo.fullscreen = opt_.fullscreen;
#ifdef __EMSCRIPTEN__
        // The page sizes the canvas (WebPageFrame), not the window manager.
        wo.resizable = false;
#endif
        window_ = eng::Window::Create(wo, &error);
        if (glPreload_) glPreload_->Release();
        if (!window_) {
            error = "cannot open a window: " + error;
            return false;
        }
        timing_.Lap("window");
#ifndef __EMSCRIPTEN__
        // A program the driver compiles rather than finds in its shader cache
        // says its variants will be compiled too: only then do helpers pay.
        // (With a warm cache they would only load what the game loads anyway,
        // and cost the first frame a few milliseconds of contention.) They
        // start before the renderer's programs are built, beside them.
        if (ShaderWarmUp::Worthwhile(eng::TimeSecondProgramBuild())) {
            timing_.Lap("cache probe");
            shaderWarmUp_ = ShaderWarmUp::Start();
            timing_.Lap("shader warm-up started");
        }
#endif
        renderer_ = eng::Renderer::CreateGles();
        if (!renderer_->Ok()) {
            error = "the renderer failed: " + renderer_->Error();
            return false;
        }
        timing_.Lap("renderer");
        return true;
    }

    bool Fail(const std::string& why) {
        std::fprintf(stderr, "pipdash: %s\n", why.c_str());
        status_ = 1;
        return false;
    }

#ifdef __EMSCRIPTEN__
    // The canvas follows the page (a turned phone, a resized window) at the
    // screen's density; the window's new size reaches the input as an event.
    void WebPageFrame() {
        const glm::ivec2 want = eng::PageCanvasPixels();
        if (want != window_->Size()) window_->SetSize(want);
    }

    // While paused no frame runs, so the events that end the pause are
    // looked for here; the rest wait in the input backend's queue.
    void PollFocus() {
        if (!eng::PageIsHidden() && sdlInput_->PeekFocusGained()) {
            paused_ = false;
            focusPause_.Set(host_.world(), false);
        }
        last_ = Clock::now();
    }
#endif

    Options opt_;
    StopRule stop_;
    StartTiming& timing_;
    std::unique_ptr<eng::GlDriverPreload> glPreload_;
    std::unique_ptr<eng::Window> window_;
    // After the window in this list: its helper windows go first.
    std::unique_ptr<ShaderWarmUp> shaderWarmUp_;
    std::unique_ptr<eng::Renderer> renderer_;
    GameHost host_;
    InputLog log_;
    eng::RenderSystem* renderSystem_ = nullptr;
    std::unique_ptr<eng::SdlInputBackend> sdlInput_;
    eng::ScriptedInputBackend botInput_;
    std::unique_ptr<BotInputBackend> botBackend_;
    std::unique_ptr<RecordingInputBackend> recorder_;
    eng::InputBackend* frameInput_ = nullptr; // the recorder only under --record
    std::unique_ptr<AutoplaySession> session_;
    Clock::time_point last_;
    bool paused_ = false;
    FocusPause focusPause_;
    int framesRun_ = 0;
    int status_ = 0;
};

#ifdef __EMSCRIPTEN__
void WebFrame(void* run) {
    auto* r = static_cast<WindowedRun*>(run);
    if (r->Frame()) return;
    emscripten_cancel_main_loop();
    const int status = r->Finish();
    std::printf("pipdash: the run ended with status %d\n", status);
    std::fflush(stdout);
}
#endif

int RunWindowed(const Options& opt, const HostPaths& paths, StartTiming& timing) {
#ifdef __EMSCRIPTEN__
    // Lives as long as the page: the browser calls its frames after main returns.
    auto* run = new WindowedRun(opt, timing);
    if (!run->Start(paths)) return run->status();
    WebPageExports(run->host(), run->renderer());
    emscripten_set_main_loop_arg(WebFrame, run, 0, 1);
    return 0;
#else
    WindowedRun run(opt, timing);
    if (!run.Start(paths)) return run.status();
    while (run.Frame()) {
    }
    return run.Finish();
#endif
}

} // namespace

int RunPipDash(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // The page's timing is its own; it lives as long as the run does.
    static StartTiming timing;
#else
    StartTiming timing;
#endif
    std::string error;
    auto parsed = ParseOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "pipdash: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    Options& opt = *parsed;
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
    // A person's game deals new tracks each launch; the seed is logged, so
    // that game can be played again with --seed.
    const uint64_t fresh = (static_cast<uint64_t>(std::random_device{}()) << 32) ^
                           static_cast<uint64_t>(Clock::now().time_since_epoch().count());
    opt.seed = LaunchSeed(opt, fresh);
    if (IsPersonsGame(opt)) eng::Log::Line("Seed " + std::to_string(opt.seed));
    const auto paths = LocateData(DefaultDataSearch(opt.assetsDir, eng::ExecutableFolder()), error);
    if (!paths) {
        std::fprintf(stderr, "pipdash: %s\n", error.c_str());
        return 1;
    }
    if (opt.headless || !opt.replay.empty()) return RunHeadless(opt, *paths);
    return RunWindowed(opt, *paths, timing);
}

} // namespace pip
