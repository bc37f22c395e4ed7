// The trace file: one JSON line per event, each with the simulated time ("t") and frame. Made
// as an engine service; it writes nothing until a file is opened (the --trace option). Debug
// log lines are traced as "log" events while a file is open.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Service.h"

namespace platform {

class Engine;

class TraceWriter : public Service {
public:
    explicit TraceWriter(Engine& engine) : engine_(engine) {}
    ~TraceWriter() override;
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Creates (or empties) the file; false with a sentence in `problem` when it cannot.
    bool open(const std::filesystem::path& file, std::string& problem);
    bool isOpen() const { return out_.is_open(); }
    // Keeps only events of these types (all when empty: the default).
    void keepOnly(std::vector<std::string> types) { only_ = std::move(types); }
    // Whether an event of this type would be written now.
    bool takes(std::string_view type) const;
    // Writes one event line; `fields` (a JSON object) follow "t", "frame" and "type" (fields of
    // those names are dropped).
    void write(std::string_view type, const Json& fields);
    // Set once a line could not be written (a full disk, say): what went wrong, naming the file.
    // Nothing more is written after it.
    const std::string& writeError() const { return writeError_; }

private:
    Engine& engine_;
    std::ofstream out_;
    std::filesystem::path file_;
    std::string writeError_;
    std::vector<std::string> only_;
    int logSink_ = 0;
};

}  // namespace platform
