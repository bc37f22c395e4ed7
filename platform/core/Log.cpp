/*
 * Writes each debug line to stderr while echo is on, then to the sinks in the order they were
 * added; CaptureLog is such a sink for as long as it lives.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace platform {

void Log::line(std::string_view text) const {
    if (echo_) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    for (const auto& [id, sink] : sinks_) sink(text);
}

int Log::addSink(Sink sink) {
    sinks_.emplace_back(nextId_, std::move(sink));
    return nextId_++;
}

void Log::removeSink(int id) {
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

CaptureLog::CaptureLog(Log& log, bool echo) : log_(log) {
    log_.setEcho(echo);
    id_ = log_.addSink([this](std::string_view t) { lines_.emplace_back(t); });
}

CaptureLog::~CaptureLog() {
    // The sink holds `this`, so it must leave the log before lines_ is destroyed. Echo ends up on,
    // whatever it was before the capture.
    log_.removeSink(id_);
    log_.setEcho(true);
}

bool CaptureLog::contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

}  // namespace platform
