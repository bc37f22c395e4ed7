// A session as it was played: the seed, the screen, every frame's time step, each change of the
// pointer with its frame, and the frames on which answers from other threads (the analytics
// check, the native SDK) were run. `--record` writes one from a window; `--input` plays it back
// headless frame for frame, so the game runs exactly as it did.
//
//   {"recording": 1, "seed": 3, "screen": [540, 960],
//    "steps": [0.016, 0.017, ...],                                  frame 1's step first
//    "pointer": [{"frame": 61, "down": true, "at": [270, 480], "touches": 1, "touch": false, "mouse": true}, ...],
//    "arrivals": [[2, 1], ...]}                                     frame, answers run on it
//
// A pointer entry is the whole pointer state from that frame on, until the next entry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Json.h"

namespace platform {

class Engine;

struct InputRecording {
    static constexpr int kFormat = 1;
    static constexpr std::size_t kMaxFrames = 4 * 3600 * 120;  // four hours at 120 frames a second
    static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024 * 1024;

    struct Change {
        std::int64_t frame = 0;
        PointerSample sample;
    };
    std::uint64_t seed = 0;
    int width = 0;
    int height = 0;
    std::vector<float> steps;     // steps[i]: the time step of frame i + 1
    std::vector<Change> changes;  // by frame, one at most per frame
    std::vector<std::pair<std::int64_t, std::size_t>> arrivals;  // by frame

    std::int64_t frames() const { return static_cast<std::int64_t>(steps.size()); }
    Json toJson() const;
    // An object with "recording" is a recording (a list of timed actions is not).
    static bool looksLike(const Json& doc) { return doc.is_object() && doc.contains("recording"); }
    // nullopt with one line in `problem` (label: JSON path: what was expected).
    static std::optional<InputRecording> parse(const Json& doc, const std::string& label, std::string& problem);
};

// Collects what the pointer did each frame while it is attached to the engine's input.
class InputRecorder {
public:
    InputRecorder(Engine& engine, std::uint64_t seed);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    const InputRecording& recording() const { return recording_; }
    // Writes the recording; false with one line in `problem`.
    bool save(const std::filesystem::path& file, std::string& problem) const;

private:
    Engine& engine_;
    InputRecording recording_;
    PointerSample last_;
};

// Plays a recording's pointer back: the state of the latest change at or before this frame.
class RecordedInput : public InputBackend {
public:
    RecordedInput(const Engine& engine, std::vector<InputRecording::Change> changes)
        : engine_(engine), changes_(std::move(changes)) {}
    PointerSample sample(double now) override;

private:
    const Engine& engine_;
    std::vector<InputRecording::Change> changes_;
    std::size_t next_ = 0;
    PointerSample current_;
};

}  // namespace platform
