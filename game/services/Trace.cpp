// Game events go to the engine's trace writer, when there is one.
#include "game/services/Trace.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/trace/TraceWriter.h"

namespace game {

namespace {

class TraceListeners : public platform::Service {
public:
    explicit TraceListeners(platform::Engine&) {}
    std::vector<TraceListener> listeners;
};

}  // namespace

void traceEvent(platform::Engine& engine, std::string_view type, nlohmann::json fields) {
    if (auto* trace = engine.findService<platform::TraceWriter>()) trace->write(type, fields);
    if (auto* tap = engine.findService<TraceListeners>()) {
        // By index over a fixed count: a listener may add another, which hears the next event.
        const std::size_t n = tap->listeners.size();
        for (std::size_t i = 0; i < n; ++i) {
            const TraceListener listener = tap->listeners[i];
            listener(type, fields);
        }
    }
}

void addTraceListener(platform::Engine& engine, TraceListener listener) {
    engine.service<TraceListeners>().listeners.push_back(std::move(listener));
}

}  // namespace game
