#pragma once
// The window and GL renderer a drawing benchmark draws into: no vsync, fixed
// size. Marks the benchmark skipped (and answers nullopt) when either cannot
// be had, so a run without a display says why instead of failing.
#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/platform/window.h"
#include "engine/render/renderer.h"

namespace eng::bench {

struct GlBenchWindow {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

inline std::optional<GlBenchWindow> OpenGlBenchWindow(benchmark::State& state, int width, int height,
                                                      int msaaSamples = 0) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    options.resizable = false;
    options.msaaSamples = msaaSamples;
    std::string error;
    GlBenchWindow gl;
    gl.window = Window::Create(options, &error);
    if (!gl.window) {
        state.SkipWithError(("no GL window: " + error).c_str());
        return std::nullopt;
    }
    gl.renderer = Renderer::CreateGles();
    if (!gl.renderer->Ok()) {
        state.SkipWithError(gl.renderer->Error().c_str());
        return std::nullopt;
    }
    return gl;
}

} // namespace eng::bench
