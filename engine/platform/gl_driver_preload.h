#pragma once
// Brings the GL driver in on a thread of its own while SDL starts its video.
//
// Under X11, SDL's window creation loads the system's GL library, which then
// loads its driver for the display (for Mesa's software rasteriser that is
// LLVM, tens of milliseconds of relocations) before the first context can be
// made. Opening that same library on another thread, with a display
// connection of its own, and asking it for its extensions makes it load the
// driver there: when SDL opens the library it finds it loaded, and only its
// own display's set-up is left on the main thread.
//
// Nothing is loaded that SDL would not load itself: the library is the one
// SDL's X11 GL path opens (SDL_OPENGL_LIBRARY, or "libGL.so.1"), and which
// driver it brings in is its own choice. Elsewhere (no X display, another
// video driver, EGL forced, the page) nothing starts.
#include <memory>
#include <string>

namespace eng {

// What decides whether the preload is worth starting: the environment as
// SDL will read it, and the first video driver SDL would try.
struct GlPreloadEnvironment {
    std::string display;          // DISPLAY
    std::string videoDriver;      // SDL_VIDEODRIVER
    std::string forceEgl;         // SDL_VIDEO_X11_FORCE_EGL
    std::string firstSdlDriver;   // SDL_GetVideoDriver(0)
};

// True only where SDL will make a GLX window on an X display.
bool GlPreloadWanted(const GlPreloadEnvironment& env);

// The environment of this process.
GlPreloadEnvironment CurrentGlPreloadEnvironment();

class GlDriverPreload {
public:
    // Null where it is not wanted or the libraries cannot be opened (the
    // window then loads the driver itself, as it always could).
    static std::unique_ptr<GlDriverPreload> Start();
    // Waits for the thread; its display connection is closed there.
    ~GlDriverPreload();
    GlDriverPreload(const GlDriverPreload&) = delete;
    GlDriverPreload& operator=(const GlDriverPreload&) = delete;

    // The window and its context exist: the thread's display connection is
    // no longer needed and is closed on that thread, off the main one.
    void Release();

    // Whether the driver was brought in (for tests; blocks until the
    // thread has done its part).
    bool Loaded();

private:
    struct State;
    explicit GlDriverPreload(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace eng
