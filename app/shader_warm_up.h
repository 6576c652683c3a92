#pragma once
// The first frame's late shader variants, compiled beside it.
//
// Mesa's software rasteriser compiles a shader variant for every drawing
// state at the first draw that needs it (tens of milliseconds each when its
// shader cache has none), on the drawing thread. The first frame meets them
// one after the other. The interface's and the world texts' come last in it
// and depend only on the kind of picture drawn (each side a power of two or
// not): worker threads with GL contexts of their own draw those kinds first,
// while the first frame is still on its way, and the driver keeps what it
// compiled in its shader cache, where the game's context finds it. Variants
// are per context: with a warm cache each context only loads them, and the
// workers' loads cost the first frame nothing.
//
// Nothing waits for the workers: a variant the game reaches before a worker
// has made it is compiled by the game as before. They start only when the
// cache looks cold: with a warm one each context merely loads its variants,
// and the workers' loads would only contend with the first frame's.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace eng {
class GlHelperContext;
}

namespace pip {

class ShaderWarmUp {
public:
    // Whether a program build taking this long (eng::TimeSecondProgramBuild)
    // says the driver's shader cache is cold.
    static bool Worthwhile(double programBuildMs);
    // How many helpers a machine of this many cores gets: up to three, one
    // core left to the game (on two cores one helper, on one none).
    static int Helpers(unsigned cores);
    // On the main thread, once the window and its context exist.
    // Null when no helper context can be had (the first frame then compiles
    // everything itself, as it always could).
    static std::unique_ptr<ShaderWarmUp> Start();
    // Waits for the workers still drawing.
    ~ShaderWarmUp();
    ShaderWarmUp(const ShaderWarmUp&) = delete;
    ShaderWarmUp& operator=(const ShaderWarmUp&) = delete;

    // How many workers drew every picture kind they were given (for tests; waits for all).
    int Finished();
    // Whether every worker is through (never waits): the warm-up can go.
    bool Done() const;

private:
    struct Worker;
    ShaderWarmUp() = default;
    std::vector<std::unique_ptr<Worker>> workers_;
};

} // namespace pip
