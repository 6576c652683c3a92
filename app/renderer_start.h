#pragma once
// The renderer made on a thread of its own while the first frame's logic runs.
//
// With Mesa's shader cache warm, what is left of a software driver's start
// is per context and happens at each program's first draw (its code for the
// pass's state made or loaded), on the thread that draws: about half of a
// first frame. The window's context goes to a worker, which builds the
// renderer's programs and draws once with each (Renderer::WarmPrograms);
// the main thread meanwhile takes the window's events and runs the first
// frame's logic, then takes the context back and draws the frame, which finds
// the programs made. The same frame in the same order: only the work moves.
#include <memory>
#include <string>
#include <thread>

#include <glm/vec2.hpp>

namespace eng {
class Renderer;
class Window;
} // namespace eng

namespace pip {

class RendererStart {
public:
    // The window's context must be current on the calling thread; it is let
    // go of here and belongs to the worker until Finish. Null where the
    // context cannot be handed over (the caller then makes the renderer itself).
    static std::unique_ptr<RendererStart> Begin(eng::Window& window, glm::ivec2 drawableSize);
    // Waits for the worker; the context is let go of by then, and a renderer
    // never handed out is destroyed with it current.
    ~RendererStart();
    RendererStart(const RendererStart&) = delete;
    RendererStart& operator=(const RendererStart&) = delete;

    // Waits for the worker and makes the context current on the calling
    // thread again. The renderer (check Ok()), or null with error set when
    // the worker or this thread could not take the context.
    std::unique_ptr<eng::Renderer> Finish(std::string& error);

    double buildMs() const { return buildMs_; }
    double warmMs() const { return warmMs_; }

private:
    explicit RendererStart(eng::Window& window) : window_(window) {}
    void Work(glm::ivec2 drawableSize);

    eng::Window& window_;
    std::thread thread_;
    std::unique_ptr<eng::Renderer> renderer_;
    std::string error_;
    double buildMs_ = 0.0, warmMs_ = 0.0;
};

} // namespace pip
