/*
 * Chooses the GL version and framebuffer format through SDL's attributes, which are shared state
 * that later window and context creation reads. SetGlWindowAttributes must therefore run before
 * the window exists. CreateGlContext then tries ES, falls back to desktop core, and reports
 * through info which one it got.
 */
#include "engine/platform/gl_context.h"

namespace eng {
namespace {

void RequestEs30() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
}

void RequestCore33() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
}

} // namespace

void SetGlWindowAttributes(int msaaSamples) {
    RequestEs30();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // No alpha channel: on phones a framebuffer alpha can make the window see-through.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // A count of 1 or less turns multisampling off; 4 asks for one sample buffer with 4 samples.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaaSamples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaaSamples > 1 ? msaaSamples : 0);
}

SDL_GLContext CreateGlContext(SDL_Window* window, bool vsync, GlContextInfo& info, std::string& error) {
    RequestEs30();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    info.es = true;
    if (!context) {
        // Copied now, because the second attempt can overwrite SDL's error text and the final
        // message quotes both.
        std::string esError = SDL_GetError();
        RequestCore33();
        context = SDL_GL_CreateContext(window);
        info.es = false;
        if (!context) {
            error = "no OpenGL ES 3.0 context (" + esError + ") and no desktop OpenGL 3.3 core context (" +
                    SDL_GetError() + ")";
            // Puts the ES request back, so a failed call does not leave the core profile set for
            // whatever is created next.
            RequestEs30();
            return nullptr;
        }
    }
    // Comes before the swap interval, which SDL applies to the current context.
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        error = std::string("cannot make the GL context current: ") + SDL_GetError();
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    // Some drivers (GLX under Xvfb) refuse either interval; a refusal only means frames are not paced.
    info.vsync = vsync ? SDL_GL_SetSwapInterval(1) == 0 : SDL_GL_SetSwapInterval(0) != 0;
    return context;
}

} // namespace eng
