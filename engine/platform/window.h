#pragma once
// The game's window with its GL context. Works on a real display, under Xvfb,
// and with SDL_VIDEODRIVER=offscreen (no display at all).
#include "engine/platform/gl_context.h"
#include "engine/render/image.h"

#include <glm/vec2.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace eng {

struct WindowOptions {
    std::string title = "Pip Dash";
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool resizable = true;
    bool hidden = false;
    bool vsync = true;
    // 4 smooths edges nearly for free on phone GPUs; a software rasteriser
    // (Mesa under Xvfb) pays about twice the frame time for it.
    int msaaSamples = 0; // 0 or 1: no multisampling
};

class Window {
public:
    // Null with error set when SDL video, the window or every GL context kind is refused.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void Swap();
    // Pixels of the framebuffer, which can differ from Size() on high-density screens.
    glm::ivec2 DrawableSize() const;
    // Window coordinates, the space SDL's mouse events use.
    glm::ivec2 Size() const;
    void SetSize(glm::ivec2 size);
    void SetTitle(const std::string& title);
    // The picture the desktop shows for the window (task bar, switcher).
    // False, keeping the old one, when the picture is empty or SDL refuses it.
    bool SetIcon(const Bitmap& image);

    SDL_Window* Handle() const { return window_; }
    const GlContextInfo& Gl() const { return gl_; }

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GlContextInfo gl_;
};

} // namespace eng
