#include "engine/platform/gl_driver_preload.h"

#include <SDL2/SDL.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define PIP_GL_PRELOAD 1
#endif

namespace eng {

bool GlPreloadWanted(const GlPreloadEnvironment& env) {
    if (env.display.empty()) return false;
    // SDL takes the first driver that starts unless one is named.
    const std::string& driver = env.videoDriver.empty() ? env.firstSdlDriver : env.videoDriver;
    if (driver != "x11") return false;
    // Forced EGL loads another library; the window would not use this one.
    const std::string& egl = env.forceEgl;
    return !(egl == "1" || egl == "true" || egl == "yes" || egl == "on");
}

GlPreloadEnvironment CurrentGlPreloadEnvironment() {
    auto get = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::string(value) : std::string();
    };
    GlPreloadEnvironment env;
    env.display = get("DISPLAY");
    env.videoDriver = get("SDL_VIDEODRIVER");
    env.forceEgl = get("SDL_VIDEO_X11_FORCE_EGL");
    if (SDL_GetNumVideoDrivers() > 0)
        if (const char* first = SDL_GetVideoDriver(0)) env.firstSdlDriver = first;
    return env;
}

struct GlDriverPreload::State {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;     // the thread has done its part (loaded or not)
    bool loaded = false;
    bool released = false;
    void* x11 = nullptr;
    void* gl = nullptr;
};

GlDriverPreload::GlDriverPreload(std::unique_ptr<State> state) : state_(std::move(state)) {}

#ifdef PIP_GL_PRELOAD

namespace {

using OpenDisplayFn = void* (*)(const char*);
using CloseDisplayFn = int (*)(void*);
using DefaultScreenFn = int (*)(void*);
using InitThreadsFn = int (*)();
using QueryExtensionsFn = const char* (*)(void*, int);

// The names SDL's X11 video opens (SDL_x11dyn.c, SDL_x11opengl.c), with the
// flags it opens them with, so each is the same loaded copy.
constexpr const char* kX11Library = "libX11.so.6";
constexpr const char* kDefaultGlLibrary = "libGL.so.1";

} // namespace

std::unique_ptr<GlDriverPreload> GlDriverPreload::Start() {
    if (!GlPreloadWanted(CurrentGlPreloadEnvironment())) return nullptr;
    auto state = std::make_unique<State>();
    state->x11 = dlopen(kX11Library, RTLD_NOW | RTLD_LOCAL);
    if (!state->x11) return nullptr;
    // Two threads are about to talk to X at once; Xlib must know before its
    // first connection (SDL asks the same when its video starts).
    auto initThreads = reinterpret_cast<InitThreadsFn>(dlsym(state->x11, "XInitThreads"));
    if (!initThreads || !initThreads()) {
        dlclose(state->x11);
        return nullptr;
    }
    const char* asked = std::getenv("SDL_OPENGL_LIBRARY");
    const std::string glLibrary = asked && *asked ? asked : kDefaultGlLibrary;
    State* s = state.get();
    s->thread = std::thread([s, glLibrary] {
        void* display = nullptr;
        auto openDisplay = reinterpret_cast<OpenDisplayFn>(dlsym(s->x11, "XOpenDisplay"));
        auto closeDisplay = reinterpret_cast<CloseDisplayFn>(dlsym(s->x11, "XCloseDisplay"));
        auto defaultScreen = reinterpret_cast<DefaultScreenFn>(dlsym(s->x11, "XDefaultScreen"));
        s->gl = dlopen(glLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
        QueryExtensionsFn query =
            s->gl ? reinterpret_cast<QueryExtensionsFn>(dlsym(s->gl, "glXQueryExtensionsString")) : nullptr;
        if (openDisplay && closeDisplay && defaultScreen && query) display = openDisplay(nullptr);
        // Asking a screen for its extensions makes the library bring up its
        // driver for that screen: the load happens here.
        const bool loaded = display && query(display, defaultScreen(display)) != nullptr;
        std::unique_lock lock(s->mutex);
        s->done = true;
        s->loaded = loaded;
        s->changed.notify_all();
        s->changed.wait(lock, [s] { return s->released; });
        lock.unlock();
        if (display) closeDisplay(display);
    });
    return std::unique_ptr<GlDriverPreload>(new GlDriverPreload(std::move(state)));
}

GlDriverPreload::~GlDriverPreload() {
    Release();
    if (state_->thread.joinable()) state_->thread.join();
    // SDL holds its own references to both libraries once it has opened them.
    if (state_->gl) dlclose(state_->gl);
    if (state_->x11) dlclose(state_->x11);
}

#else

std::unique_ptr<GlDriverPreload> GlDriverPreload::Start() { return nullptr; }

GlDriverPreload::~GlDriverPreload() = default;

#endif

void GlDriverPreload::Release() {
    std::lock_guard lock(state_->mutex);
    state_->released = true;
    state_->changed.notify_all();
}

bool GlDriverPreload::Loaded() {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [this] { return state_->done; });
    return state_->loaded;
}

} // namespace eng
