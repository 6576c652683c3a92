#pragma once
// How long the process took to put its first frame on screen (--time-start).
// Laps are taken on the main thread at the steps of a windowed start; the
// report names them and the whole time since the process began, as the
// kernel counts it, and the steady clock's reading at the swap, so a script
// that noted the clock before starting the process can take the exact figure.
#include <chrono>
#include <string>
#include <vector>

namespace pip {

class StartTiming {
public:
    StartTiming();
    // The time since the previous lap (or since this object was made) goes to `step`.
    void Lap(const char* step);
    // A step timed elsewhere (on another thread, beside the laps).
    void Note(const char* step, double ms) { laps_.emplace_back(step, ms); }
    // One line: "start: first frame presented ... ms after the process started (...)".
    std::string Report() const;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last_;
    std::vector<std::pair<const char*, double>> laps_;
};

// Milliseconds since the kernel started this process (its start time in
// /proc/self/stat, in clock ticks, against the boot clock); below zero when
// unknown. Ticks are 10 ms on most systems: a coarse figure.
double ProcessAgeMs();

} // namespace pip
