#include "app/shader_warm_up.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/platform/gl_helper_context.h"
#include "engine/render/renderer.h"

namespace pip {

namespace {

struct PictureKind {
    int width, height;
};

// The interface draws pictures of all four kinds; world texts are never
// powers of two in both sides. One worker for the world texts, whose draw
// comes first in the frame and compiles longest, and two for the interface;
// each worker's frame draws the sky before them.
const std::vector<std::vector<PictureKind>> kInterfaceKinds = {{}, {{4, 4}, {3, 3}}, {{3, 4}, {4, 3}}};
const std::vector<std::vector<PictureKind>> kWorldTextKinds = {{{3, 3}}, {}, {}};

bool DrawKinds(const std::vector<PictureKind>& ui, const std::vector<PictureKind>& worldText) {
    auto renderer = eng::Renderer::CreateGles();
    if (!renderer->Ok()) return false;
    eng::FrameData frame;
    frame.env.shadows = false;
    const uint8_t texels[4 * 4 * 4] = {};
    for (const PictureKind& k : ui) {
        eng::UiQuad& q = frame.ui.emplace_back();
        q.center = glm::vec2(0.5f);
        q.size = glm::vec2(1.0f);
        q.texture = renderer->CreateTexture(k.width, k.height, texels);
    }
    for (const PictureKind& k : worldText) {
        eng::WorldQuad& q = frame.worldQuads.emplace_back();
        q.model = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 2.0f));
        q.texture = renderer->CreateTexture(k.width, k.height, texels);
    }
    // Each draw is one state the driver compiles for (or loads) on the spot.
    return renderer->Render(frame, {1, 1});
}

} // namespace

// The probe's program builds in 0.13-0.24 ms from a warm cache and in
// 1.16-1.55 ms from an empty one (Mesa llvmpipe, loads 7-30 on 15 cores). A
// very busy machine could push a warm build past this: the helpers then only
// cost some contention, never a wrong picture.
constexpr double kColdProgramBuildMs = 0.6;

bool ShaderWarmUp::Worthwhile(double programBuildMs) { return programBuildMs > kColdProgramBuildMs; }

struct ShaderWarmUp::Worker {
    std::unique_ptr<eng::GlHelperContext> context;
    std::thread thread;
    bool drewAll = false;
    std::atomic<bool> through{false};
};

int ShaderWarmUp::Helpers(unsigned cores) {
    const int groups = int(kInterfaceKinds.size());
    // One core is the game's; with the count unknown, one helper.
    if (cores == 0) return 1;
    return std::min(groups, int(cores) - 1);
}

std::unique_ptr<ShaderWarmUp> ShaderWarmUp::Start() {
#ifdef __EMSCRIPTEN__
    return nullptr; // the page has no threads of ours
#endif
    const int helpers = Helpers(std::thread::hardware_concurrency());
    if (helpers <= 0) return nullptr;
    // Fewer helpers than groups: each takes every helpers-th group.
    std::vector<std::vector<PictureKind>> ui(static_cast<size_t>(helpers)), worldText(static_cast<size_t>(helpers));
    for (size_t g = 0; g < kInterfaceKinds.size(); ++g) {
        auto& u = ui[g % size_t(helpers)];
        auto& t = worldText[g % size_t(helpers)];
        u.insert(u.end(), kInterfaceKinds[g].begin(), kInterfaceKinds[g].end());
        t.insert(t.end(), kWorldTextKinds[g].begin(), kWorldTextKinds[g].end());
    }
    std::unique_ptr<ShaderWarmUp> warm(new ShaderWarmUp());
    for (size_t i = 0; i < size_t(helpers); ++i) {
        std::string error;
        auto context = eng::GlHelperContext::Create(&error);
        if (!context) {
            eng::Log::Warn("no shader warm-up: " + error);
            break;
        }
        auto& w = *warm->workers_.emplace_back(std::make_unique<Worker>());
        w.context = std::move(context);
        w.thread = std::thread([&w, kinds = ui[i], texts = worldText[i]] {
            std::string why;
            if (w.context->Acquire(why)) {
                w.drewAll = DrawKinds(kinds, texts);
                w.context->Release();
            }
            w.through = true;
        });
    }
    if (warm->workers_.empty()) return nullptr;
    return warm;
}

ShaderWarmUp::~ShaderWarmUp() {
    for (auto& w : workers_)
        if (w->thread.joinable()) w->thread.join();
    // The helper windows go on the main thread, where SDL made them.
    workers_.clear();
}

bool ShaderWarmUp::Done() const {
    for (const auto& w : workers_)
        if (!w->through) return false;
    return true;
}

int ShaderWarmUp::Finished() {
    int n = 0;
    for (auto& w : workers_) {
        if (w->thread.joinable()) w->thread.join();
        n += w->drewAll ? 1 : 0;
    }
    return n;
}

} // namespace pip
