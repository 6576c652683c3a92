#pragma once
// Plain-text diagnostic lines with pluggable sinks. The game writes its own
// diagnostic lines through Log::Line; engine warnings go through Warn/Error.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Line(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warn(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for RemoveSink. Sinks are called in the order added.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetStderrEnabled(bool enabled);
    // Appends every line to a file; returns false when the file cannot be opened.
    static bool AddFileSink(const std::string& path);
};

// Captures lines for the lifetime of the object (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view needle) const;
    int Count(std::string_view exactLine) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    int sinkId_ = -1;
};

} // namespace eng
