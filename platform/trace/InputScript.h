// The --input file: a JSON list of timed pointer actions, played through the real pointer path.
//
//   [{"at": 0.5, "tap": "StartMenu/PlayButton"},          press and release at a UI object's centre
//    {"at": 2.0, "press": [540, 1200]},                    press at a screen point (pixels, y down)
//    {"at": 2.1, "drag": [120, 0], "over": 0.5},           move by (dx, dy), spread over seconds
//    {"at": 3.0, "release": true}]
//
// A tap names a path below the canvas root (the canvas's own name may lead it); the object's rect is read when the tap is due,
// and the release follows one frame after the press.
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
    struct Tap {
        double at;
        std::string path;
    };

    // A script file larger than this is refused.
    static constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;

    // Parses a script; nullopt with one line in `problem` (file: JSON path: what was expected).
    static std::optional<InputScript> parse(const Json& doc, const std::string& label, Engine& engine,
                                            std::string& problem);
    static std::optional<InputScript> load(const std::filesystem::path& file, Engine& engine,
                                           std::string& problem);

    PointerSample sample(double now) override;
    bool finished() const { return nextTap_ >= taps_.size() && pointer_.finished(); }

private:
    explicit InputScript(Engine& engine) : engine_(&engine) {}
    void startDueTaps(double now);

    Engine* engine_;
    ScriptedInput pointer_;
    std::vector<Tap> taps_;  // by time
    std::size_t nextTap_ = 0;
};

}  // namespace platform
