// The settings store: the game's saved progress, a map from text keys to signed 32-bit integers.
// Game code talks to this interface only; SqliteStore keeps it on disk, MemoryStore in tests.
#pragma once

#include <string_view>

namespace platform {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The stored value, or 0 for a key never written.
    virtual int get(std::string_view key) const = 0;
    // Seen by every later read at once, and durable when it returns: there is no flush.
    virtual void set(std::string_view key, int value) = 0;
    // Whether the key holds a value (a stored 0 counts).
    virtual bool has(std::string_view key) const = 0;
};

}  // namespace platform
