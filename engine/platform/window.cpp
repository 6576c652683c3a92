/*
 * Builds an SDL window and its GL context as one unit and undoes both in reverse on destruction.
 * Create runs video init, GL attributes, window, then context, and hands out a Window only when
 * all of them succeed, so the other methods use window_ without a null check.
 */
#include "engine/platform/window.h"

#include <SDL2/SDL.h>

namespace eng {

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    auto fail = [&](std::string message) -> std::unique_ptr<Window> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    // Counted by SDL: each window pairs its init with a quit in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL video: ") + SDL_GetError());

    // From here an early return destroys w, whose destructor frees whatever exists and gives back
    // the init above; a failed init returns earlier and owes no quit.
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // SDL uses the GL attributes while creating the window, so they must be set first, and again
    // before the retry.
    SetGlWindowAttributes(options.msaaSamples);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    if (!w->window_ && options.msaaSamples > 1) {
        // Some X visuals have no multisampled variant; a plain one is better than none.
        SetGlWindowAttributes(0);
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
    }
    if (!w->window_) return fail(std::string("cannot create the window: ") + SDL_GetError());

    std::string glError;
    w->context_ = CreateGlContext(w->window_, options.vsync, w->gl_, glError);
    if (!w->context_) return fail(glError);
    return w;
}

Window::~Window() {
    // The context goes before its window, and both before video shuts down; either may be null
    // after a failed Create.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void Window::SetSize(glm::ivec2 size) { SDL_SetWindowSize(window_, size.x, size.y); }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

} // namespace eng

namespace eng {

bool Window::SetIcon(const Bitmap& image) {
    // The cast does the product in size_t, not int. A 64 x 64 picture must hold exactly 16384
    // bytes; with fewer, SDL would read past the buffer.
    if (image.Empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) return false;
    // SDL copies the pixels when it sets the icon; the surface only borrows them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
    return true;
}

} // namespace eng
