// The --input file: a JSON list of timed pointer actions, played through the real pointer path.
//
//   [{"at": 0.5, "tap": "StartMenu/PlayButton"},          press and release at a UI object's centre
//    {"at": 2.0, "press": [540, 1200]},                    press at a screen point (pixels, y down)
//    {"at": 2.0, "press": "GameMenu/ItemRoot/Item0"},      press at a UI object's centre
//    {"at": 2.1, "drag": [120, 0], "over": 0.5},           move by (dx, dy), spread over seconds
//    {"at": 3.0, "release": true}]
//
// A UI object is named by its path below the canvas root (the canvas's own name may lead it);
// its rect is read when the action is due, and a tap's release follows one frame after its
// press. A tap while a press is held, or at an object that is missing or inactive, is skipped
// with a log line. Times and drag lengths are limited to a day.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Json.h"

namespace platform {

class Engine;

class InputScript : public InputBackend {
public:
    // One action of the file, in file order until sorted by time.
    struct Entry {
        enum Kind { PressAt, PressOn, Drag, Release, Tap } kind = Release;
        double at = 0;
        Vec2 value{0, 0};  // PressAt: the point; Drag: the movement
        double over = 0;   // Drag: seconds
        std::string path;  // PressOn, Tap: the UI object
    };

    // A script file larger than this is refused.
    static constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;

    // Parses a script; nullopt with one line in `problem` (file: JSON path: what was expected).
    static std::optional<InputScript> parse(const Json& doc, const std::string& label, Engine& engine,
                                            std::string& problem);
    static std::optional<InputScript> load(const std::filesystem::path& file, Engine& engine,
                                           std::string& problem);

    PointerSample sample(double now) override;
    bool finished() const { return next_ >= entries_.size() && pointer_.finished(); }

private:
    explicit InputScript(Engine& engine) : engine_(&engine) {}
    void play(const Entry& e);

    Engine* engine_;
    ScriptedInput pointer_;  // what is due and not yet played (one edge a frame)
    std::vector<Entry> entries_;  // by time
    std::size_t next_ = 0;
    bool held_ = false;  // a press is held, as far as the script has gone
};

}  // namespace platform
