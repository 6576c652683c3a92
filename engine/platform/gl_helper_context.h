#pragma once
// A GL context of the game's kind for a worker thread: a hidden 1x1 window of
// its own, made with the game window's attributes (so the same pixel format,
// and a driver that compiles its shaders per drawing state compiles the same
// ones for it), and a context made and used on the worker alone, sharing
// nothing with the game's. What it draws is thrown away; what the driver
// learns on the way (its shader cache on disk) is not.
#include <memory>
#include <string>

struct SDL_Window;

namespace eng {

class GlHelperContext {
public:
    // On the main thread (SDL makes windows there), after the game's window:
    // its GL attributes are the ones asked for here too.
    static std::unique_ptr<GlHelperContext> Create(std::string* error = nullptr);
    // On the main thread, after the worker has called Release.
    ~GlHelperContext();
    GlHelperContext(const GlHelperContext&) = delete;
    GlHelperContext& operator=(const GlHelperContext&) = delete;

    // On the worker: makes the context and makes it current there.
    bool Acquire(std::string& error);
    // On the worker: the context goes (current nowhere after).
    void Release();

private:
    GlHelperContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

} // namespace eng
