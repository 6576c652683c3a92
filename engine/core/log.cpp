/*
 * Sends diagnostic lines to stderr and to a list of sinks, all kept in one state shared by the
 * whole process. Write prints first, then calls the sinks in order; a file sink and a capture are
 * ordinary entries in that list. A capture adds itself when built and removes itself by id when
 * destroyed.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <memory>
#include <utility>

namespace eng {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool stderrEnabled = true;
};

// Built on the first call, so a line written during another file's static initialisation still
// finds a ready state.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
    }
}

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.stderrEnabled) {
        // A string_view need not end in a zero, so its length is passed as the precision.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    // A sink may add or remove sinks (a capture going out of scope): iterate a copy.
    auto sinks = s.sinks;
    for (auto& entry : sinks) entry.sink(level, text);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }

bool Log::AddFileSink(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return false;
    // Sinks are copied on every Write, so the copies share one file, and the last to go closes it.
    std::shared_ptr<std::FILE> file(f, [](std::FILE* p) { std::fclose(p); });
    AddSink([file](LogLevel level, std::string_view text) {
        std::fprintf(file.get(), "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
        std::fflush(file.get());
    });
    return true;
}

LogCapture::LogCapture() {
    sinkId_ = Log::AddSink([this](LogLevel, std::string_view text) { lines_.emplace_back(text); });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

bool LogCapture::Contains(std::string_view needle) const {
    for (auto& l : lines_)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

// Counts whole lines, stored without the level prefix.
int LogCapture::Count(std::string_view exactLine) const {
    int n = 0;
    for (auto& l : lines_)
        if (l == exactLine) ++n;
    return n;
}

} // namespace eng
