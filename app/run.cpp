#include "app/run.h"

#include <cstdio>
#include <string>

#include "app/options.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/time/frame_loop.h"

namespace pip {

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
    eng::World world;
    world.random.Seed(opt.seed);
    const int frames = opt.frames < 0 ? 600 : opt.frames;
    for (int i = 0; i < frames && !world.input.quitRequested; ++i) eng::RunFrame(world, opt.frameTime);
    return 0;
}

} // namespace pip
