// Whole-game figures through the real host, scene and bot: a headless level
// as a multiple of real time, the level load (a reload to the first frame of
// the new level), the windowed cold start to the first presented frame and
// the windowed frame time over a played level. The windowed ones need a
// display: run under xvfb-run (see bench/README.md).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/frame_times.h"

#include "app/autoplay/autoplay_session.h"
#include "app/engine_link.h"
#include "app/game_host.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/platform/window.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/time/frame_loop.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;
// A level that has not ended by then counts as a failed run of the benchmark.
constexpr int kMaxFramesPerLevel = 60 * 300;

pip::HostPaths Paths() { return {PIPDASH_ASSETS_DIR, PIPDASH_GENERATED_DIR}; }

std::string DataDir() {
    static const std::string dir = [] {
        auto p = std::filesystem::temp_directory_path() / "pipdash_game_bench";
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return dir;
}

pip::Options BotOptions(bool headless) {
    pip::Options o;
    o.headless = headless;
    o.autoplay = true;
    o.seed = 7;
    o.dataDir = DataDir();
    return o;
}

// One game with its bot, on the renderer given (the null one headless).
struct Game {
    pip::GameHost host;
    eng::ScriptedInputBackend input;
    std::unique_ptr<pip::AutoplaySession> session;

    // level > 0 starts the game at that level, as a player who reached it would.
    bool Start(const pip::Options& o, eng::Renderer* renderer, int level = 0) {
        std::string error;
        auto atLevel = [level](pip::PlatformServices& p) {
            if (level > 0) p.prefs().SetInt("Last_Level", level);
        };
        if (!host.Start(o, Paths(), renderer, error, atLevel, level > 0)) {
            std::fprintf(stderr, "game bench: %s\n", error.c_str());
            return false;
        }
        session = std::make_unique<pip::AutoplaySession>(host.world(), input, o);
        return true;
    }
    void Frame() {
        const auto t0 = Clock::now();
        eng::RunFrame(host.world(), kDt, &input);
        gameSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        std::string error;
        session->AfterFrame(error);
    }
    double gameSeconds = 0; // inside the engine's frame, the bot's planning left out
    // Plays until the scene reloads (the level ended); false when it never does.
    template <class PerFrame>
    bool PlayLevel(PerFrame&& perFrame) {
        const int loads = host.world().sceneLoadCount();
        for (int f = 0; f < kMaxFramesPerLevel; ++f) {
            perFrame();
            if (host.world().sceneLoadCount() != loads) return true;
        }
        return false;
    }
};

void BM_HeadlessLevel(benchmark::State& state) {
    pip::LinkEngineComponents();
    auto renderer = eng::Renderer::CreateNull();
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game game;
        if (!game.Start(BotOptions(true), renderer.get())) {
            state.SkipWithError("the game did not start");
            return;
        }
        state.ResumeTiming();
        int frames = 0;
        const auto t0 = Clock::now();
        const bool ended = game.PlayLevel([&] { game.Frame(); ++frames; });
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        simulated += frames * kDt;
        if (!ended) state.SkipWithError("the level did not end");
    }
    state.counters["simulated_s"] = simulated / state.iterations();
    state.counters["x_real_time"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_HeadlessLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

// One level at a given number (longer tracks, more hazards further on): the
// frame's cost there, so its growth with the track is a figure.
void BM_HeadlessFrameAtLevel(benchmark::State& state) {
    pip::LinkEngineComponents();
    auto renderer = eng::Renderer::CreateNull();
    const int level = static_cast<int>(state.range(0));
    double simulated = 0, wall = 0, inGame = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game game;
        if (!game.Start(BotOptions(true), renderer.get(), level)) {
            state.SkipWithError("the game did not start");
            return;
        }
        state.ResumeTiming();
        int levelFrames = 0;
        const auto t0 = Clock::now();
        const bool ended = game.PlayLevel([&] { game.Frame(); ++levelFrames; });
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        simulated += levelFrames * kDt;
        frames += levelFrames;
        inGame += game.gameSeconds;
        if (!ended) state.SkipWithError("the level did not end");
    }
    state.counters["us_per_frame"] = frames > 0 ? wall * 1e6 / static_cast<double>(frames) : 0;
    state.counters["x_real_time"] = wall > 0 ? simulated / wall : 0;
    // The game's own frame (eng::RunFrame), without the bot that plays it.
    state.counters["game_us_per_frame"] = frames > 0 ? inGame * 1e6 / static_cast<double>(frames) : 0;
    state.counters["game_x_real_time"] = inGame > 0 ? simulated / inGame : 0;
}
BENCHMARK(BM_HeadlessFrameAtLevel)->Arg(1)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

// A reload asked for in one frame is carried out at that frame's end; the
// figure runs from the request to the end of the new level's first frame.
void BM_LevelLoad(benchmark::State& state) {
    pip::LinkEngineComponents();
    auto renderer = eng::Renderer::CreateNull();
    Game game;
    if (!game.Start(BotOptions(true), renderer.get())) {
        state.SkipWithError("the game did not start");
        return;
    }
    eng::World& w = game.host.world();
    for (auto _ : state) {
        w.LoadScene(0);
        eng::RunFrame(w, kDt, &game.input);
        eng::RunFrame(w, kDt, &game.input);
    }
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond)->Iterations(50);

eng::WindowOptions WindowOf(int width, int height) {
    eng::WindowOptions wo;
    wo.width = width;
    wo.height = height;
    return wo;
}

// From opening the window to the first frame on screen, as the app starts:
// the platform (sound, haptics) first, then the game (assets, scene) on a
// worker thread while the window, its GL context and the renderer are made,
// then one frame and the swap. The counters split the figure into those
// steps (means over the iterations); start_ms is the game's own time on its
// thread (its first frame's interface pictures included), wait_ms how long
// the main thread then waited for it. first_ms is
// the first iteration alone, which also pays for loading the GL driver.
void BM_ColdStartWindowed(benchmark::State& state) {
    pip::LinkEngineComponents();
    double windowMs = 0, rendererMs = 0, startMs = 0, waitMs = 0, frameMs = 0, firstMs = -1;
    auto lap = [](Clock::time_point& t) {
        const auto now = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - t).count();
        t = now;
        return ms;
    };
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto t = t0;
        auto game = std::make_unique<Game>();
        const pip::Options options = BotOptions(false);
        std::string error;
        if (!game->host.StartPlatform(options, Paths(), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        bool started = false;
        double gameMs = 0;
        std::thread worker([&] {
            const auto began = Clock::now();
            std::string gameError;
            started = game->host.StartGame(options, Paths(), nullptr, gameError);
            // As the game does: the first frame's pictures while the window opens.
            if (started) game->host.PrepareFirstFrame({540, 960});
            gameMs = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
        });
        auto window = eng::Window::Create(WindowOf(540, 960));
        windowMs += lap(t);
        std::unique_ptr<eng::Renderer> renderer;
        if (window) renderer = eng::Renderer::CreateGles();
        rendererMs += lap(t);
        worker.join();
        waitMs += lap(t);
        startMs += gameMs;
        if (!window) {
            state.SkipWithError("no window (run under xvfb-run)");
            return;
        }
        if (!renderer->Ok() || !started) {
            state.SkipWithError("the game did not start");
            return;
        }
        game->host.AttachRenderer(renderer.get());
        game->session = std::make_unique<pip::AutoplaySession>(game->host.world(), game->input, options);
        eng::RenderSystem* rs = eng::RenderSystem::Install(game->host.world(), *renderer);
        rs->SetDrawableSize(window->DrawableSize());
        eng::RunFrame(game->host.world(), kDt, &game->input);
        window->Swap();
        frameMs += lap(t);
        if (firstMs < 0) firstMs = std::chrono::duration<double, std::milli>(t - t0).count();
        // Torn down outside the figure, in the order the app uses.
        state.PauseTiming();
        game.reset();
        renderer.reset();
        window.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["window_ms"] = windowMs / n;
    state.counters["renderer_ms"] = rendererMs / n;
    state.counters["start_ms"] = startMs / n;
    state.counters["wait_ms"] = waitMs / n;
    state.counters["frame_ms"] = frameMs / n;
    state.counters["first_ms"] = firstMs;
}
BENCHMARK(BM_ColdStartWindowed)->Unit(benchmark::kMillisecond)->Iterations(5);

// Frame time (the frame and its swap) over one level played by the bot.
void BM_WindowedLevelFrames(benchmark::State& state) {
    pip::LinkEngineComponents();
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    std::vector<double> ms;
    // What the rasteriser was handed, summed over the frames: figures that
    // do not move with the machine's load.
    double drawCalls = 0, triangles = 0, shadowTriangles = 0, instances = 0, casters = 0, scenePixels = 0;
    for (auto _ : state) {
        auto window = eng::Window::Create(WindowOf(width, height));
        if (!window) {
            state.SkipWithError("no window (run under xvfb-run)");
            return;
        }
        auto renderer = eng::Renderer::CreateGles();
        Game game;
        if (!renderer->Ok() || !game.Start(BotOptions(false), renderer.get())) {
            state.SkipWithError("the game did not start");
            return;
        }
        eng::RenderSystem* rs = eng::RenderSystem::Install(game.host.world(), *renderer);
        game.input.SetScreenSize({width, height});
        const bool ended = game.PlayLevel([&] {
            const auto t0 = Clock::now();
            rs->SetDrawableSize(window->DrawableSize());
            game.Frame();
            window->Swap();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            const eng::RenderStats& st = renderer->Stats();
            drawCalls += st.drawCalls;
            triangles += static_cast<double>(st.triangles);
            shadowTriangles += static_cast<double>(st.shadowTriangles);
            instances += st.instances;
            casters += st.shadowCasters;
            scenePixels += double(st.sceneSize.x) * double(st.sceneSize.y);
        });
        if (!ended) state.SkipWithError("the level did not end");
    }
    if (ms.empty()) return;
    const double frames = static_cast<double>(ms.size());
    state.counters["frames"] = frames;
    state.counters["draw_calls"] = drawCalls / frames;
    state.counters["triangles"] = triangles / frames;
    state.counters["shadow_triangles"] = shadowTriangles / frames;
    state.counters["items_drawn"] = instances / frames;
    state.counters["shadow_casters"] = casters / frames;
    // The 3D scene's pixels: fewer than the window's where it is drawn smaller.
    state.counters["scene_pixels"] = scenePixels / frames;
    pip_bench::ReportFrameTimes(state, ms);
}
BENCHMARK(BM_WindowedLevelFrames)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
