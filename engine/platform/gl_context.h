#pragma once
// GL context creation for a window: OpenGL ES 3.0 first, desktop 3.3 core
// only when ES is refused. Only the platform and render folders see SDL.
#include <SDL2/SDL.h>

#include <string>

namespace eng {

struct GlContextInfo {
    bool es = true;
    bool vsync = false;   // whether swaps wait for the display (asked for and granted, or off refused)
};

// Sets the attributes SDL reads when the window is created (call before SDL_CreateWindow).
void SetGlWindowAttributes(int msaaSamples);

// Creates and makes current a context for `window`. Null with error set on failure.
SDL_GLContext CreateGlContext(SDL_Window* window, bool vsync, GlContextInfo& info, std::string& error);

} // namespace eng
