// The track benchmark through the scene: about 3,000 objects with
// MeshRenderers in 31 segments, a SceneEnvironment, a vignette volume at
// 0.225, a camera rig following a runner down the track, a 12-image canvas,
// and the coins spinning; each iteration is one whole RunFrame (the camera
// brain, the render system gathering the frame, the GL renderer) timed to
// glFinish. Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/render/bench_render_scene
// BM_SceneGather is the same world against the null renderer: what the scene
// side costs the CPU before any drawing.
#include "bench/frame_times.h"
#include "bench/render/gl_bench_window.h"
#include "bench/render/track_world.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_rig.h"
#include "engine/core/object.h"
#include "engine/platform/window.h"
#include "engine/render/post_process.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_environment.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Config {
    int width, height;
    bool shadows;
};

// Everything a level's frame has besides the track.
struct LevelScene {
    eng::bench::TrackWorld track;
    eng::Object* runner = nullptr;
};

LevelScene BuildLevel(eng::World& world, glm::ivec2 size, bool shadows) {
    LevelScene level;
    world.input.screenSize = size;
    level.track = eng::bench::BuildTrackWorld(world);
    eng::Object* scene = world.CreateObject("Environment");
    scene->AddComponent<eng::SceneEnvironment>().shadows = shadows;
    eng::Object* volume = world.CreateObject("GlobalVolume");
    volume->AddComponent<eng::PostProcessVolume>().vignetteIntensity = 0.225f;

    level.runner = world.CreateObject("Runner");
    eng::Object* rigObject = world.CreateObject("CamGame");
    rigObject->transform().SetEulerAngles({25, 0, 0});
    auto& rig = rigObject->AddComponent<eng::CameraRig>();
    rig.follow = level.runner->handle();
    rig.followOffset = {0, 6, -8};
    rig.followSpace = eng::FollowSpace::World;

    // A HUD's worth of images on top.
    eng::Object* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    canvas->AddComponent<eng::RectTransform>();
    for (int i = 0; i < 12; ++i) {
        eng::Object* o = world.CreateObject("Pip", canvas);
        auto& rt = o->AddComponent<eng::RectTransform>();
        rt.anchorMin = rt.anchorMax = {0.1f + 0.07f * float(i), 0.92f};
        rt.sizeDelta = {64, 64};
        o->AddComponent<eng::Image>().color = {1, 1, 1, 0.8f};
    }
    return level;
}

void Advance(LevelScene& level, float& distance) {
    level.runner->transform().SetPosition({0, 0, distance});
    distance = std::fmod(distance + 0.15f, level.track.length * 0.5f);
    eng::bench::SpinCoins(level.track, 3.0f);
}

void FrameOfTrackScene(benchmark::State& state, Config config) {
    auto gl = eng::bench::OpenGlBenchWindow(state, config.width, config.height);
    if (!gl) return;
    eng::Window* window = gl->window.get();
    eng::Renderer* renderer = gl->renderer.get();
    {
        eng::World world;
        eng::CameraBrain brain(world);
        eng::UiSystem ui(world);
        ui.SetRenderer(renderer);
        eng::RenderSystem system(world, *renderer);
        system.SetDrawableSize(window->DrawableSize());
        LevelScene level = BuildLevel(world, window->DrawableSize(), config.shadows);

        std::vector<double> ms;
        float distance = 0.0f;
        // The first frame makes every mesh on the GPU: a cost of loading the level, not of a frame of play.
        eng::RunFrame(world, kDt);
        glFinish();
        for (auto _ : state) {
            Advance(level, distance);
            auto start = std::chrono::steady_clock::now();
            eng::RunFrame(world, kDt);
            glFinish();
            double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!system.LastRenderOk()) {
                state.SkipWithError(renderer->Error().c_str());
                break;
            }
            state.SetIterationTime(elapsed);
            ms.push_back(elapsed * 1000.0);
            window->Swap();
        }
        pip_bench::ReportFrameTimes(state, ms);
        const eng::RenderStats& stats = system.LastFrameStats();
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["renderers"] = level.track.renderers;
        state.counters["drawn"] = stats.instances;
        state.counters["ui_quads"] = stats.uiQuads;
        world.DestroyAllObjects();
    }
}

void BM_SceneGather(benchmark::State& state) {
    auto renderer = eng::Renderer::CreateNull();
    eng::World world;
    eng::CameraBrain brain(world);
    eng::UiSystem ui(world);
    eng::RenderSystem system(world, *renderer);
    system.SetDrawableSize({540, 960});
    LevelScene level = BuildLevel(world, {540, 960}, true);
    std::vector<double> ms;
    float distance = 0.0f;
    eng::RunFrame(world, kDt); // makes the meshes and every world matrix once
    for (auto _ : state) {
        Advance(level, distance);
        auto start = std::chrono::steady_clock::now();
        eng::RunFrame(world, kDt);
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        ms.push_back(elapsed * 1000.0);
    }
    pip_bench::ReportFrameTimes(state, ms);
    state.counters["items"] = double(system.LastFrame().items.size());
    world.DestroyAllObjects();
}

BENCHMARK_CAPTURE(FrameOfTrackScene, 540x960, Config{540, 960, true})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);
BENCHMARK_CAPTURE(FrameOfTrackScene, 1080x1920, Config{1080, 1920, true})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_SceneGather)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(400);

} // namespace

BENCHMARK_MAIN();
