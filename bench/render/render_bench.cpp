// Frame cost of a level's worth of track (~3,000 items over 30 meshes) in the
// GL renderer, at the game's two usual portrait sizes. Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/render/bench_render
// Each iteration is one frame, timed to glFinish so the rasteriser's work is
// in it; the camera runs down the track as in play. The counters give the
// median and 99th percentile frame and the draw calls of the last frame.
// --screenshot=FILE writes the first 540x960 frame as a PNG, to see what is measured.
#include "bench/frame_times.h"
#include "bench/render/gl_bench_window.h"
#include "bench/render/track_scene.h"

#include "engine/platform/window.h"
#include "engine/render/image_io.h"
#include "engine/render/renderer.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string g_screenshot;

struct Config {
    int width, height;
    int msaa;
    bool shadows;
};

void FrameOfTrack(benchmark::State& state, Config config) {
    auto gl = eng::bench::OpenGlBenchWindow(state, config.width, config.height, config.msaa);
    if (!gl) return;
    eng::Window* window = gl->window.get();
    eng::Renderer* renderer = gl->renderer.get();
    eng::bench::TrackScene scene = eng::bench::BuildTrackScene(*renderer);
    eng::FrameData frame;
    frame.items = scene.items;
    frame.env.shadows = config.shadows;
    frame.env.vignetteIntensity = 0.225f;
    // A HUD's worth of quads on top.
    for (int i = 0; i < 12; ++i) {
        eng::UiQuad q;
        q.center = {float(config.width) * (0.1f + 0.07f * float(i)), float(config.height) * 0.92f};
        q.size = {float(config.width) * 0.06f, float(config.width) * 0.06f};
        q.tint = {1, 1, 1, 0.8f};
        frame.ui.push_back(q);
    }
    glm::ivec2 size = window->DrawableSize();

    std::vector<double> ms;
    float distance = 0.0f;
    for (auto _ : state) {
        frame.camera = eng::bench::RunnerCamera(distance);
        distance = std::fmod(distance + 0.15f, scene.length * 0.5f);
        auto start = std::chrono::steady_clock::now();
        if (!renderer->Render(frame, size)) {
            state.SkipWithError(renderer->Error().c_str());
            break;
        }
        glFinish();
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        ms.push_back(elapsed * 1000.0);
        if (!g_screenshot.empty() && ms.size() == 1 && config.width == 540 && config.msaa == 0 && config.shadows) {
            std::vector<uint8_t> px;
            int w = 0, h = 0;
            if (renderer->ReadPixels(px, w, h)) eng::WritePng(g_screenshot, px.data(), w, h);
        }
        window->Swap();
    }
    if (ms.empty()) return;
    pip_bench::ReportFrameTimes(state, ms);
    const eng::RenderStats& stats = renderer->Stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["items"] = double(scene.items.size());
    state.counters["drawn"] = stats.instances;
    state.counters["triangles"] = double(stats.triangles);
    state.counters["meshes"] = scene.distinctMeshes;
}

// The frame is timed to glFinish; the swap that follows (outside the timing)
// keeps the window's buffers cycling as in the game.
BENCHMARK_CAPTURE(FrameOfTrack, 540x960, Config{540, 960, 0, true})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);
BENCHMARK_CAPTURE(FrameOfTrack, 1080x1920, Config{1080, 1920, 0, true})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_CAPTURE(FrameOfTrack, 540x960_no_shadows, Config{540, 960, 0, false})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);
BENCHMARK_CAPTURE(FrameOfTrack, 540x960_msaa4, Config{540, 960, 4, true})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--screenshot=", 13) == 0) g_screenshot = argv[i] + 13;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
