// currentGameState: holds a GAME_STATE and reads and assigns like one, and writes a "state"
// trace event at every change, whichever part makes it.
#pragma once

#include <ostream>

#include "game/flow/GameState.h"

namespace platform {
class Component;
}

namespace game {

class GameStateField {
public:
    explicit GameStateField(const platform::Component& owner) : owner_(owner) {}
    GameStateField(const GameStateField&) = delete;

    GameStateField& operator=(GAME_STATE to);
    GameStateField& operator=(const GameStateField& other) { return *this = other.value_; }
    operator GAME_STATE() const { return value_; }
    GAME_STATE get() const { return value_; }

    friend bool operator==(const GameStateField& a, GAME_STATE b) { return a.value_ == b; }
    friend std::ostream& operator<<(std::ostream& os, const GameStateField& s);

private:
    const platform::Component& owner_;
    GAME_STATE value_ = GAME_STATE::READY;
    bool assigned_ = false;  // the first assignment is traced even when it keeps READY
};

}  // namespace game
