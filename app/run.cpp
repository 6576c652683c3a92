#include "app/run.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "app/engine_link.h"
#include "app/game_host.h"
#include "app/options.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/time/frame_loop.h"

namespace pip {

namespace {

int RunHeadless(const Options& opt, const HostPaths& paths) {
    auto renderer = eng::Renderer::CreateNull();
    GameHost host;
    std::string error;
    if (!host.Start(opt, paths, renderer.get(), error)) {
        std::fprintf(stderr, "pipdash: %s\n", error.c_str());
        return 1;
    }
    eng::World& w = host.world();
    const int frames = opt.frames < 0 ? 600 : opt.frames;
    for (int i = 0; i < frames && !w.input.quitRequested; ++i) eng::RunFrame(w, opt.frameTime);
    return 0;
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
    const HostPaths paths = DefaultPaths(opt, argc > 0 ? argv[0] : nullptr);
    return RunHeadless(opt, paths);
}

} // namespace pip
