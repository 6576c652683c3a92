#include "app/renderer_start.h"

#include <chrono>
#include <exception>

#include "engine/platform/window.h"
#include "engine/render/renderer.h"

namespace pip {

namespace {
using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }
} // namespace

std::unique_ptr<RendererStart> RendererStart::Begin(eng::Window& window, glm::ivec2 drawableSize) {
    std::unique_ptr<RendererStart> start(new RendererStart(window));
    window.ReleaseContext();
    try {
        start->thread_ = std::thread([s = start.get(), drawableSize] { s->Work(drawableSize); });
    } catch (const std::exception&) {
        // No thread to be had: the context goes back to the caller.
        std::string unused;
        window.MakeContextCurrent(unused);
        return nullptr;
    }
    return start;
}

void RendererStart::Work(glm::ivec2 drawableSize) {
    try {
        if (!window_.MakeContextCurrent(error_)) return;
        const auto began = Clock::now();
        renderer_ = eng::Renderer::CreateGles();
        buildMs_ = MsSince(began);
        if (renderer_->Ok()) {
            const auto warm = Clock::now();
            renderer_->WarmPrograms(drawableSize);
            warmMs_ = MsSince(warm);
        }
    } catch (const std::exception& e) {
        error_ = std::string("the renderer did not start: ") + e.what();
    }
    // Only one thread may hold a context: the main thread takes it back.
    window_.ReleaseContext();
}

std::unique_ptr<eng::Renderer> RendererStart::Finish(std::string& error) {
    if (thread_.joinable()) thread_.join();
    if (!window_.MakeContextCurrent(error)) return nullptr;
    if (!error_.empty()) {
        error = error_;
        renderer_.reset();
        return nullptr;
    }
    return std::move(renderer_);
}

RendererStart::~RendererStart() {
    if (thread_.joinable()) thread_.join();
    if (renderer_) {
        // Its GL objects go with the context current, as everywhere else.
        std::string unused;
        window_.MakeContextCurrent(unused);
        renderer_.reset();
    }
}

} // namespace pip
