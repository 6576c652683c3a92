#include "engine/platform/gl_helper_context.h"

#include <SDL2/SDL.h>

#include <mutex>

namespace eng {
namespace {

// SDL's X11 GL calls swap the process's X error handler around each GLX
// request and keep what went wrong in globals: two helpers making contexts
// at once could leave the wrong handler installed. One at a time.
std::mutex& SdlGlCalls() {
    static std::mutex m;
    return m;
}

} // namespace

std::unique_ptr<GlHelperContext> GlHelperContext::Create(std::string* error) {
    // Counted by SDL: paired with the quit in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<GlHelperContext> h(new GlHelperContext());
    h->window_ = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!h->window_) {
        if (error) *error = std::string("cannot create a helper window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return h;
}

GlHelperContext::~GlHelperContext() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool GlHelperContext::Acquire(std::string& error) {
    std::lock_guard lock(SdlGlCalls());
    // No context is current on this thread, so the new one shares nothing.
    SDL_GLContext context = SDL_GL_CreateContext(window_);
    if (!context) {
        error = std::string("cannot make a helper GL context: ") + SDL_GetError();
        return false;
    }
    context_ = context;
    if (SDL_GL_MakeCurrent(window_, context) != 0) {
        error = std::string("cannot make the helper GL context current: ") + SDL_GetError();
        SDL_GL_DeleteContext(context);
        context_ = nullptr;
        return false;
    }
    return true;
}

void GlHelperContext::Release() {
    if (!context_) return;
    std::lock_guard lock(SdlGlCalls());
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
}

} // namespace eng
