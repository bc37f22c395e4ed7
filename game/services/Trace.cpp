// Game events go to the engine's trace writer, when there is one.
#include "game/services/Trace.h"

#include "platform/core/Engine.h"
#include "platform/trace/TraceWriter.h"

namespace game {

void traceEvent(platform::Engine& engine, std::string_view type, nlohmann::json fields) {
    if (auto* trace = engine.findService<platform::TraceWriter>()) trace->write(type, fields);
}

}  // namespace game
