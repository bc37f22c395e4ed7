#include "platform/trace/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/LoadError.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

Vec2 pair(const Json& j, const std::string& path) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw LoadError(path, "expected [x, y] in pixels");
    const Vec2 v{j[0].get<float>(), j[1].get<float>()};
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) throw LoadError(path, "expected finite numbers");
    return v;
}

double seconds(const Json& j, const std::string& path) {
    if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < 0)
        throw LoadError(path, "expected a time in seconds, 0 or more");
    return j.get<double>();
}

// A tap path starts below a canvas root ("StartMenu/PlayButton"); a full scene path that names
// the canvas itself ("Canvas/StartMenu/PlayButton") is taken too.
const SceneObject* findTapTarget(const Scene& scene, std::string_view path) {
    for (const SceneObject* root : scene.roots()) {
        if (!root->getComponent<Canvas>()) continue;
        if (Transform* t = root->transform().find(path)) return &t->object();
    }
    return scene.findByPath(path);
}

}  // namespace

std::optional<InputScript> InputScript::parse(const Json& doc, const std::string& label, Engine& engine,
                                              std::string& problem) {
    InputScript script(engine);
    const float dt = engine.config().dt;
    try {
        if (!doc.is_array()) throw LoadError("$", "expected a list of actions");
        for (std::size_t i = 0; i < doc.size(); ++i) {
            std::string path = "[";  // built in steps: GCC 12 warns falsely on "[" + std::string
            path += std::to_string(i);
            path += ']';
            const Json& a = doc[i];
            if (!a.is_object() || !a.contains("at")) throw LoadError(path, "expected an object with \"at\"");
            const double at = seconds(a["at"], path + ".at");
            int kinds = 0;
            for (auto it = a.begin(); it != a.end(); ++it) {
                const std::string& key = it.key();
                const std::string kpath = path + "." + key;
                if (key == "at" || key == "over") continue;
                ++kinds;
                if (key == "press") {
                    script.pointer_.press(at, pair(it.value(), kpath));
                } else if (key == "release") {
                    if (!it.value().is_boolean() || !it.value().get<bool>()) throw LoadError(kpath, "expected true");
                    script.pointer_.release(at);
                } else if (key == "tap") {
                    if (!it.value().is_string() || it.value().get<std::string>().empty())
                        throw LoadError(kpath, "expected the path of a UI object, e.g. \"StartMenu/PlayButton\"");
                    script.taps_.push_back({at, it.value().get<std::string>()});
                } else if (key == "drag") {
                    const Vec2 by = pair(it.value(), kpath);
                    const double over = a.contains("over") ? seconds(a["over"], path + ".over") : 0.0;
                    const int steps = std::max(1, static_cast<int>(std::ceil(over / dt - 1e-6)));
                    for (int s = 0; s < steps; ++s)
                        script.pointer_.move(at + s * static_cast<double>(dt), by / static_cast<float>(steps));
                } else {
                    throw LoadError(kpath, "unknown action (press, drag, release or tap)");
                }
            }
            if (kinds != 1) throw LoadError(path, "expected exactly one of press, drag, release, tap");
        }
    } catch (const LoadError& e) {
        problem = label + ": " + e.what();
        return std::nullopt;
    }
    std::stable_sort(script.taps_.begin(), script.taps_.end(), [](const Tap& a, const Tap& b) { return a.at < b.at; });
    return script;
}

std::optional<InputScript> InputScript::load(const std::filesystem::path& file, Engine& engine, std::string& problem) {
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        problem = file.string() + ": " + why;
        return std::nullopt;
    };
    // A device or a pipe (/dev/zero) would be read for ever, a huge file all into memory.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::is_regular_file(status)) return fail("not a regular file");
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return fail("cannot read the file");
    if (size > kMaxFileBytes)
        return fail("larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MB");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot read the file");
    std::stringstream text;
    text << in.rdbuf();
    JsonProblem parseProblem;
    const std::optional<Json> doc = parseJson(text.str(), parseProblem);
    if (!doc) return fail(parseProblem.path + ": " + parseProblem.reason);
    return parse(*doc, file.string(), engine, problem);
}

void InputScript::startDueTaps(double now) {
    while (nextTap_ < taps_.size() && taps_[nextTap_].at <= now + 1e-9) {
        const Tap& tap = taps_[nextTap_++];
        const SceneObject* target = findTapTarget(engine_->scene(), tap.path);
        const UiRect* rect = target ? target->getComponent<UiRect>() : nullptr;
        if (!rect || !target->activeInHierarchy()) {
            engine_->log().line("input: tap at " + std::to_string(tap.at) + " s: no active UI object \"" + tap.path + "\"");
            continue;
        }
        pointer_.press(now, rect->screenRect().center());
        pointer_.release(now + 1e-6);  // seen in the next frame
    }
}

PointerSample InputScript::sample(double now) {
    startDueTaps(now);
    return pointer_.sample(now);
}

}  // namespace platform
