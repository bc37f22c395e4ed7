// The settings store: the game's saved progress, a map from text keys to signed 32-bit integers.
// Game code talks to this interface only; SqliteStore keeps it on disk, MemoryStore in tests.
#pragma once

#include <functional>
#include <string_view>

namespace platform {

// The keys as seen inside one update(): reads see the update's own writes, and nothing is
// saved until the body has returned.
class StoreTransaction {
public:
    virtual int get(std::string_view key) const = 0;
    virtual bool has(std::string_view key) const = 0;
    virtual void set(std::string_view key, int value) = 0;
    // Adds `delta` to the key's value, stopping at INT_MIN and INT_MAX instead of wrapping, and
    // returns the new value.
    virtual int add(std::string_view key, int delta) = 0;

protected:
    ~StoreTransaction() = default;
};

// a + b, held at INT_MIN and INT_MAX.
int saturatingAdd(int a, int b);

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The stored value, or 0 for a key never written.
    virtual int get(std::string_view key) const = 0;
    // Seen by every later read at once, and durable when it returns: there is no flush. False
    // when it could not be saved (a full disk, a file locked by another program): then nothing
    // of it is kept, it is logged, and what depends on it must not happen.
    virtual bool set(std::string_view key, int value) = 0;
    // Whether the key holds a value (a stored 0 counts).
    virtual bool has(std::string_view key) const = 0;

    // Runs `body` and saves all of its writes or none of them: a body that throws saves nothing
    // (the exception goes on to the caller), and so does a save that fails (which is logged). No
    // other process writes the store between the body's reads and the save, so a read, add and
    // write back loses nothing to a second game on the same data. Inside the body use only the
    // transaction; an update() started inside another one joins it (and the outer one's result
    // says whether it was saved). True when the body's writes were saved (or there were none).
    virtual bool update(const std::function<void(StoreTransaction&)>& body) = 0;

    // How many writes of this store's life were not saved; a run that lost any says so.
    virtual int unsavedWrites() const { return 0; }
};

}  // namespace platform
