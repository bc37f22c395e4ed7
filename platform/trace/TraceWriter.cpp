#include "platform/trace/TraceWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/Engine.h"

namespace platform {

TraceWriter::~TraceWriter() {
    if (logSink_) engine_.log().removeSink(logSink_);
}

bool TraceWriter::open(const std::filesystem::path& file, std::string& problem) {
    file_ = file;
    writeError_.clear();
    out_.open(file, std::ios::out | std::ios::trunc);
    if (!out_) {
        problem = "--trace: cannot write \"" + file.string() + "\": " + std::strerror(errno);
        return false;
    }
    if (!logSink_)
        logSink_ = engine_.log().addSink([this](std::string_view line) { write("log", {{"text", std::string(line)}}); });
    return true;
}

bool TraceWriter::takes(std::string_view type) const {
    if (!out_.is_open() || !writeError_.empty()) return false;
    return only_.empty() || std::find(only_.begin(), only_.end(), type) != only_.end();
}

void TraceWriter::write(std::string_view type, const Json& fields) {
    if (!takes(type)) return;
    nlohmann::ordered_json line;
    line["t"] = engine_.time().now;
    line["frame"] = engine_.time().frameCount;
    line["type"] = std::string(type);
    // The three leading keys are the writer's; a field of the same name would hide them.
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it)
            if (!line.contains(it.key())) line[it.key()] = it.value();
    // Flushed per line, so a run that stops early still leaves what happened up to then.
    errno = 0;
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
    if (!out_)
        writeError_ = "--trace: cannot write \"" + file_.string() + "\": " +
                      (errno ? std::strerror(errno) : "write failed");
}

}  // namespace platform
