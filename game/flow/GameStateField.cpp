// Traces every change of the game state.
#include "game/flow/GameStateField.h"

#include "game/services/Trace.h"
#include "platform/core/Component.h"

namespace game {

// Storing the value already held returns early and writes nothing, once a first assignment has
// been made.
GameStateField& GameStateField::operator=(GAME_STATE to) {
    if (assigned_ && to == value_) return *this;
    // from is null for the first assignment; a later move from COVER to SHOOTING writes both
    // names.
    nlohmann::json fields = {{"from", nullptr}, {"to", std::string(platform::enumName(to))}};
    if (assigned_) fields["from"] = std::string(platform::enumName(value_));
    value_ = to;
    assigned_ = true;
    traceEvent(owner_.engine(), "state", std::move(fields));
    return *this;
}

std::ostream& operator<<(std::ostream& os, const GameStateField& s) { return os << platform::enumName(s.get()); }

}  // namespace game
