/*
 * Plays a JSON list of timed actions as pointer input. parse checks the whole list and sorts it by
 * time; each sample() call then passes the due entries through play() to the scripted pointer,
 * which produces the sample. UI paths are resolved only when an action is due, so a script may
 * name objects that do not exist yet at load. A malformed entry rejects the whole script, while a
 * missing target only skips its action.
 */
#include "platform/trace/InputScript.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/LoadError.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

// Finiteness is tested after narrowing to float, so 1e39, a valid double but too large for a
// float, is refused as well.
Vec2 pair(const Json& j, const std::string& path) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw LoadError(path, "expected [x, y] in pixels");
    const Vec2 v{j[0].get<float>(), j[1].get<float>()};
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) throw LoadError(path, "expected finite numbers");
    return v;
}

// Serves both an action's start and a drag's duration, so 0 is valid.
double seconds(const Json& j, const std::string& path) {
    if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < 0 ||
        j.get<double>() > kMaxSimulatedSeconds)
        throw LoadError(path, "expected a time in seconds from 0 to " + std::to_string(static_cast<int>(kMaxSimulatedSeconds)) +
                                  " (a day)");
    return j.get<double>();
}

std::string uiPath(const Json& j, const std::string& path) {
    if (!j.is_string() || j.get<std::string>().empty())
        throw LoadError(path, "expected the path of a UI object, e.g. \"StartMenu/PlayButton\"");
    return j.get<std::string>();
}

// A tap path starts below a canvas root ("StartMenu/PlayButton"); a full scene path that names
// the canvas itself ("Canvas/StartMenu/PlayButton") is taken too.
const SceneObject* findTapTarget(const Scene& scene, std::string_view path) {
    // The first canvas root that has the path below it wins, in the order of scene.roots(); roots
    // without a Canvas are passed over.
    for (const SceneObject* root : scene.roots()) {
        if (!root->getComponent<Canvas>()) continue;
        if (Transform* t = root->transform().find(path)) return &t->object();
    }
    // Null comes back when this lookup finds nothing either, so callers must check.
    return scene.findByPath(path);
}

}  // namespace

std::optional<InputScript> InputScript::parse(const Json& doc, const std::string& label, Engine& engine,
                                              std::string& problem) {
    // The script keeps a pointer to the engine, which must outlive it.
    InputScript script(engine);
    try {
        if (!doc.is_array()) throw LoadError("$", "expected a list of actions");
        for (std::size_t i = 0; i < doc.size(); ++i) {
            std::string path = "[";  // built in steps: GCC 12 warns falsely on "[" + std::string
            path += std::to_string(i);
            path += ']';
            const Json& a = doc[i];
            if (!a.is_object() || !a.contains("at")) throw LoadError(path, "expected an object with \"at\"");
            Entry e;
            e.at = seconds(a["at"], path + ".at");
            // Counts the action keys: "at" alone gives 0 and "press" with "release" gives 2, and
            // both are refused after the loop.
            int kinds = 0;
            for (auto it = a.begin(); it != a.end(); ++it) {
                const std::string& key = it.key();
                const std::string kpath = path + "." + key;
                if (key == "at" || key == "over") continue;
                ++kinds;
                if (key == "press") {
                    if (it.value().is_string()) {
                        e.kind = Entry::PressOn;
                        e.path = uiPath(it.value(), kpath);
                    } else {
                        e.kind = Entry::PressAt;
                        if (!it.value().is_array())
                            throw LoadError(kpath, "expected [x, y] in pixels or the path of a UI object");
                        e.value = pair(it.value(), kpath);
                    }
                } else if (key == "release") {
                    // Only true is taken, so "release": false is an error, not an action that does
                    // nothing.
                    if (!it.value().is_boolean() || !it.value().get<bool>()) throw LoadError(kpath, "expected true");
                    e.kind = Entry::Release;
                } else if (key == "tap") {
                    e.kind = Entry::Tap;
                    e.path = uiPath(it.value(), kpath);
                } else if (key == "drag") {
                    e.kind = Entry::Drag;
                    e.value = pair(it.value(), kpath);
                    e.over = a.contains("over") ? seconds(a["over"], path + ".over") : 0.0;
                } else {
                    throw LoadError(kpath, "unknown action (press, drag, release or tap)");
                }
            }
            if (kinds != 1) throw LoadError(path, "expected exactly one of press, drag, release, tap");
            // Tested after the loop, when the kind is known whatever the order of the keys.
            if (a.contains("over") && e.kind != Entry::Drag) throw LoadError(path + ".over", "only a drag takes \"over\"");
            script.entries_.push_back(std::move(e));
        }
    } catch (const LoadError& e) {
        problem = label + ": " + e.what();
        return std::nullopt;
    }
    // The stable sort keeps file order for equal times, so a press and a release both at 2.0 still
    // run in the order written.
    std::stable_sort(script.entries_.begin(), script.entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.at < b.at; });
    return script;
}

// The file name becomes the label, so a parse error names its file.
std::optional<InputScript> InputScript::load(const std::filesystem::path& file, Engine& engine, std::string& problem) {
    const std::optional<Json> doc = readJsonFile(file, kMaxFileBytes, problem);
    if (!doc) return std::nullopt;
    return parse(*doc, file.string(), engine, problem);
}

// Hands a due action to the pointer at its own time; UI objects are looked up now.
void InputScript::play(const Entry& e) {
    // Returns nothing, so `return say(...)` logs and leaves play() in one statement.
    auto say = [&](const std::string& what) {
        engine_->log().line("input: " + std::string(e.kind == Entry::Tap ? "tap" : "press") + " at " +
                            std::to_string(e.at) + " s on \"" + e.path + "\": " + what);
    };
    Vec2 point = e.value;
    if (e.kind == Entry::PressOn || e.kind == Entry::Tap) {
        // A tap brings its own release, which would clash with the press still held.
        if (e.kind == Entry::Tap && held_) return say("refused, a press is held (release it first)");
        const SceneObject* target = findTapTarget(engine_->scene(), e.path);
        const UiRect* rect = target ? target->getComponent<UiRect>() : nullptr;
        // Leaving here keeps held_ unchanged, so a skipped press does not make later taps refused.
        if (!rect || !target->activeInHierarchy()) return say("no active UI object there; skipped");
        point = rect->screenRect().center();
    }
    switch (e.kind) {
        case Entry::PressAt:
        case Entry::PressOn:
            pointer_.press(e.at, point);
            held_ = true;
            break;
        // held_ stays false, as the release is handed over together with the press.
        case Entry::Tap:
            pointer_.press(e.at, point);
            pointer_.release(e.at);  // one edge a frame: seen in the next frame
            break;
        case Entry::Drag: pointer_.drag(e.at, e.value, e.over); break;
        case Entry::Release:
            pointer_.release(e.at);
            held_ = false;
            break;
    }
}

// All due entries are handed over in one call: with now at 0.52, those at 0.5 and 0.51 both go.
// The 1e-9 margin keeps rounding in the clock from delaying an action by a frame. next_ moves on
// before play() runs, so a skipped action is not tried again.
PointerSample InputScript::sample(double now) {
    while (next_ < entries_.size() && entries_[next_].at <= now + 1e-9) play(entries_[next_++]);
    return pointer_.sample(now);
}

}  // namespace platform
