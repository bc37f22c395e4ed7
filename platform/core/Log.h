// The debug log: plain text lines, to stderr by default; tests install a capture sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log {
public:
    using Sink = std::function<void(std::string_view)>;

    void line(std::string_view text) const;
    // Adds a sink; returns its id for removal. With no sinks, lines go to stderr.
    int addSink(Sink sink);
    void removeSink(int id);
    // Keep writing to stderr even when sinks are installed (default true).
    void setEcho(bool echo) { echo_ = echo; }

private:
    std::vector<std::pair<int, Sink>> sinks_;
    int nextId_ = 1;
    bool echo_ = true;
};

// Collects every line written to a log while it lives.
class CaptureLog {
public:
    explicit CaptureLog(Log& log, bool echo = false);
    ~CaptureLog();
    CaptureLog(const CaptureLog&) = delete;
    CaptureLog& operator=(const CaptureLog&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    Log& log_;
    int id_;
    std::vector<std::string> lines_;
};

}  // namespace platform
