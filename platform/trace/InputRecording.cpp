/*
 * Captures a play session, turns it into JSON and back, and feeds its pointer to a later run. The
 * recorder fills the lists from two engine listeners, toJson and parse carry them through a file,
 * and RecordedInput steps through the changes by the engine's frame count. Frame numbers tie the
 * lists together: a step's position gives its frame, while pointer changes and arrivals name
 * theirs. The number of steps is therefore the highest frame the other two lists may name when a
 * file is parsed.
 */
#include "platform/trace/InputRecording.h"

#include <cmath>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/LoadError.h"
#include "platform/core/MainThread.h"
#include "platform/core/Time.h"

namespace platform {

namespace {

// The result refers into doc, so doc must outlive it. Presence is tested first because indexing a
// const document cannot insert a missing key.
const Json& need(const Json& doc, const char* key) {
    if (!doc.contains(key)) throw LoadError(std::string("$.") + key, "missing");
    return doc[key];
}

// Both limits are inclusive, and the type is tested before the value is read, so 2.5 or a string
// is refused. An unsigned number beyond the signed range turns negative in the conversion and
// fails the lower limit, which is 0 or more for every caller here.
std::int64_t whole(const Json& j, const std::string& path, std::int64_t lo, std::int64_t hi) {
    if (!j.is_number_integer() || j.get<std::int64_t>() < lo || j.get<std::int64_t>() > hi)
        throw LoadError(path, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return j.get<std::int64_t>();
}

bool flag(const Json& j, const std::string& path) {
    if (!j.is_boolean()) throw LoadError(path, "expected true or false");
    return j.get<bool>();
}

}  // namespace

Json InputRecording::toJson() const {
    // An explicit array keeps a recording without changes as an empty list; a null would be
    // refused by parse.
    Json pointer = Json::array();
    for (const Change& c : changes)
        pointer.push_back({{"frame", c.frame},
                           {"down", c.sample.down},
                           {"at", {c.sample.position.x, c.sample.position.y}},
                           {"touches", c.sample.touchCount},
                           {"touch", c.sample.isTouch},
                           {"mouse", c.sample.mouse}});
    Json answers = Json::array();
    for (const auto& [frame, calls] : arrivals) answers.push_back({frame, calls});
    return {{"recording", kFormat}, {"seed", seed},       {"screen", {width, height}},
            {"steps", steps},       {"pointer", pointer}, {"arrivals", answers}};
}

// The checks throw LoadError and the catch at the end turns it into `problem`, so a half-filled
// recording never reaches the caller. Unknown keys are refused inside pointer entries but ignored
// at the top level.
std::optional<InputRecording> InputRecording::parse(const Json& doc, const std::string& label, std::string& problem) {
    InputRecording r;
    try {
        if (!doc.is_object()) throw LoadError("$", "expected a recording object");
        if (whole(need(doc, "recording"), "$.recording", 0, INT32_MAX) != kFormat)
            throw LoadError("$.recording", "expected format " + std::to_string(kFormat));
        const Json& seed = need(doc, "seed");
        // The seed may use all 64 unsigned bits, which whole() cannot express. The second test
        // admits a non-negative number that the document holds as signed.
        if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<std::int64_t>() >= 0))
            throw LoadError("$.seed", "expected a whole number from 0");
        r.seed = seed.get<std::uint64_t>();
        const Json& screen = need(doc, "screen");
        if (!screen.is_array() || screen.size() != 2) throw LoadError("$.screen", "expected [width, height] in pixels");
        r.width = static_cast<int>(whole(screen[0], "$.screen[0]", 16, 8192));
        r.height = static_cast<int>(whole(screen[1], "$.screen[1]", 16, 8192));
        // Steps must be read before pointer and arrivals, because r.frames() is the upper limit
        // for the frames in both.
        const Json& steps = need(doc, "steps");
        if (!steps.is_array() || steps.empty() || steps.size() > kMaxFrames)
            throw LoadError("$.steps", "expected a list of 1 to " + std::to_string(kMaxFrames) + " frame times");
        r.steps.reserve(steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Json& s = steps[i];
            if (!s.is_number() || !std::isfinite(s.get<double>()) || s.get<double>() <= 0 || s.get<double>() > 1)
                throw LoadError("$.steps[" + std::to_string(i) + "]", "expected a frame time in seconds above 0, at most 1");
            r.steps.push_back(s.get<float>());
        }
        const Json& pointer = need(doc, "pointer");
        if (!pointer.is_array()) throw LoadError("$.pointer", "expected a list of pointer changes");
        std::int64_t last = 0;
        for (std::size_t i = 0; i < pointer.size(); ++i) {
            const std::string path = "$.pointer[" + std::to_string(i) + "]";
            const Json& p = pointer[i];
            if (!p.is_object()) throw LoadError(path, "expected an object");
            for (auto it = p.begin(); it != p.end(); ++it)
                if (it.key() != "frame" && it.key() != "down" && it.key() != "at" && it.key() != "touches" &&
                    it.key() != "touch" && it.key() != "mouse")
                    throw LoadError(path + "." + it.key(), "unknown key (frame, down, at, touches, touch or mouse)");
            Change c;
            // The lower limit last + 1 makes frames strictly rising from 1: after an entry for
            // frame 61 the next must name 62 or later. Replay walks the list once, forwards, and
            // depends on this order.
            c.frame = whole(need(p, "frame"), path + ".frame", last + 1, r.frames());
            last = c.frame;
            c.sample.down = flag(need(p, "down"), path + ".down");
            const Json& at = need(p, "at");
            if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number() ||
                !std::isfinite(at[0].get<double>()) || !std::isfinite(at[1].get<double>()))
                throw LoadError(path + ".at", "expected [x, y] in pixels");
            c.sample.position = {at[0].get<float>(), at[1].get<float>()};
            c.sample.touchCount = static_cast<int>(whole(need(p, "touches"), path + ".touches", 0, 10));
            c.sample.isTouch = flag(need(p, "touch"), path + ".touch");
            // "mouse" may be absent and then counts as false; when present it must be a boolean.
            c.sample.mouse = p.contains("mouse") && flag(p["mouse"], path + ".mouse");
            r.changes.push_back(c);
        }
        // A recording without arrivals is accepted and leaves the list empty.
        if (doc.contains("arrivals")) {
            const Json& arrivals = doc["arrivals"];
            if (!arrivals.is_array()) throw LoadError("$.arrivals", "expected a list of [frame, answers]");
            // Arrivals have their own rising order, so counting starts again from frame 1.
            last = 0;
            for (std::size_t i = 0; i < arrivals.size(); ++i) {
                const std::string path = "$.arrivals[" + std::to_string(i) + "]";
                const Json& a = arrivals[i];
                if (!a.is_array() || a.size() != 2) throw LoadError(path, "expected [frame, answers]");
                last = whole(a[0], path + "[0]", last + 1, r.frames());
                r.arrivals.emplace_back(last, static_cast<std::size_t>(whole(a[1], path + "[1]", 1, 1000000)));
            }
        }
    } catch (const LoadError& e) {
        problem = label + ": " + e.what();
        return std::nullopt;
    }
    return r;
}

// Steps carry no frame number, so they line up with the frames only if the recorder is attached
// before frame 1. Both listeners capture this, which ties them to the object's address and
// lifetime.
InputRecorder::InputRecorder(Engine& engine, std::uint64_t seed) : engine_(engine) {
    recording_.seed = seed;
    recording_.width = engine.screen().width;
    recording_.height = engine.screen().height;
    engine.service<Input>().setListener([this](const PointerSample& s) {
        recording_.steps.push_back(engine_.time().dt);
        // The step was just pushed, so a size of 1 marks the first sample. It is stored even if it
        // equals the default last_, giving the recording an explicit starting state.
        const bool first = recording_.steps.size() == 1;
        if (first || s.down != last_.down || s.position != last_.position || s.touchCount != last_.touchCount ||
            s.isTouch != last_.isTouch || s.mouse != last_.mouse)
            recording_.changes.push_back({engine_.time().frameCount, s});
        last_ = s;
    });
    engine.service<MainThreadQueue>().setDrainListener(
        [this](std::int64_t frame, std::size_t calls) { recording_.arrivals.emplace_back(frame, calls); });
}

// Clearing both listeners keeps the engine from calling into a destroyed recorder; the engine must
// therefore outlive it.
InputRecorder::~InputRecorder() {
    engine_.service<Input>().setListener({});
    engine_.service<MainThreadQueue>().setDrainListener({});
}

bool InputRecorder::save(const std::filesystem::path& file, std::string& problem) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << recording_.toJson().dump() << '\n';
    // Closing flushes the buffered text, so the test below also catches a disk that fills up at
    // the end. A failed open ends there too, since writes to a failed stream do nothing.
    out.close();
    if (out) return true;
    problem = file.string() + ": the recording could not be written";
    return false;
}

PointerSample RecordedInput::sample(double) {
    // The frame count decides, not the time passed in. With changes at frames 61 and 64, frame 60
    // gives the default sample, 61 to 63 the first change and 64 the second; skipped frames are
    // caught up in one call.
    const std::int64_t frame = engine_.time().frameCount;
    while (next_ < changes_.size() && changes_[next_].frame <= frame) current_ = changes_[next_++].sample;
    return current_;
}

}  // namespace platform
