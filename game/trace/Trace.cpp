// Trace lines go to the engine's trace writer and to the listeners of their type, when there are any.
#include "game/trace/Trace.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/trace/TraceWriter.h"

namespace game {

namespace {

// Passes each trace line to the trace writer and to the listeners that hear its type. traceLine
// asks traceWanted first and builds the fields only after a yes, once, so the file and the
// listeners get the same JSON. The file comes first, then the listeners in the order they were
// added.
class TraceListeners : public platform::Service {
public:
    explicit TraceListeners(platform::Engine&) {}
    struct Entry {
        std::vector<std::string> types;
        TraceListener listener;
        bool hears(std::string_view type) const {
            // An empty list means every type; the addTraceListener without types relies on this.
            return types.empty() || std::find(types.begin(), types.end(), type) != types.end();
        }
    };
    std::vector<Entry> entries;

    bool hears(std::string_view type) const {
        return std::any_of(entries.begin(), entries.end(), [type](const Entry& e) { return e.hears(type); });
    }
};

}  // namespace

bool traceWanted(platform::Engine& engine, std::string_view type) {
    if (const auto* trace = engine.findService<platform::TraceWriter>(); trace && trace->takes(type)) return true;
    const auto* tap = engine.findService<TraceListeners>();
    return tap && tap->hears(type);
}

void traceLine(platform::Engine& engine, std::string_view type, const std::function<nlohmann::json()>& build) {
    if (!traceWanted(engine, type)) return;
    const nlohmann::json fields = build();
    // The writer is asked again because a listener alone may have wanted the line: the fields are
    // then built, but the file goes without it.
    if (auto* trace = engine.findService<platform::TraceWriter>(); trace && trace->takes(type)) trace->write(type, fields);
    if (auto* tap = engine.findService<TraceListeners>()) {
        // By index over a fixed count: a listener may add another, which hears the next line.
        const std::size_t n = tap->entries.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!tap->entries[i].hears(type)) continue;
            // The copy keeps the function alive while it runs: a listener that adds another can
            // make the vector reallocate and destroy the stored one.
            const TraceListener listener = tap->entries[i].listener;
            listener(type, fields);
        }
    }
}

void addTraceListener(platform::Engine& engine, std::vector<std::string> types, TraceListener listener) {
    engine.service<TraceListeners>().entries.push_back({std::move(types), std::move(listener)});
}

void addTraceListener(platform::Engine& engine, TraceListener listener) {
    addTraceListener(engine, {}, std::move(listener));
}

std::string tracePath(const platform::SceneObject& object) {
    std::string path = object.name();
    // Each parent goes in front on the way up: "Coins", "GameMenu/Coins", "Canvas/GameMenu/Coins".
    // A root object's path is just its name.
    for (const platform::Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->object().name() + "/" + path;
    return path;
}

nlohmann::json tracePath(const platform::SceneObject* object) {
    return object ? nlohmann::json(tracePath(*object)) : nlohmann::json(nullptr);
}

}  // namespace game
