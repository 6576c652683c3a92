#include "app/start_timing.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <time.h>
#include <unistd.h>

namespace pip {

StartTiming::StartTiming() : last_(Clock::now()) {
    // Loading the executable and its libraries, before any of the game's code ran.
    if (const double age = ProcessAgeMs(); age >= 0) laps_.emplace_back("to main", age);
}

void StartTiming::Lap(const char* step) {
    const auto now = Clock::now();
    laps_.emplace_back(step, std::chrono::duration<double, std::milli>(now - last_).count());
    last_ = now;
}

std::string StartTiming::Report() const {
    char buf[96];
    const double age = ProcessAgeMs();
    std::string line = "start: first frame presented ";
    if (age >= 0) {
        std::snprintf(buf, sizeof buf, "%.0f ms after the process started", age);
        line += buf;
    } else {
        line += "(the process's start time is unknown)";
    }
    line += " (";
    for (size_t i = 0; i < laps_.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%s%s %.1f ms", i ? ", " : "", laps_[i].first, laps_[i].second);
        line += buf;
    }
    // steady_clock is CLOCK_MONOTONIC here, the clock a launching script reads.
    const double steady = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    std::snprintf(buf, sizeof buf, "); steady clock %.6f s", steady);
    line += buf;
    return line;
}

double ProcessAgeMs() {
#ifdef __linux__
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold spaces and parentheses: count fields
    // from the last ')'. The start time is field 22; the state, field 3, follows ')'.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i < 22; ++i)
        if (!(fields >> field)) return -1;
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) return -1;
    const long perSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (perSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    return nowMs - static_cast<double>(ticks) * 1000.0 / static_cast<double>(perSecond);
#else
    return -1;
#endif
}

} // namespace pip
