// A settings store that lives only as long as the object: for tests, and the last resort when no
// file can be used.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/store/SettingsStore.h"

namespace platform {

class MemoryStore final : public SettingsStore {
public:
    using Values = std::map<std::string, int, std::less<>>;

    explicit MemoryStore(Values values = {}) : values_(std::move(values)) {}

    int get(std::string_view key) const override;
    bool set(std::string_view key, int value) override;
    bool has(std::string_view key) const override;
    bool update(const std::function<void(StoreTransaction&)>& body) override;

private:
    class Transaction;

    Values values_;
    Transaction* open_ = nullptr;  // the update() running now, if any
};

}  // namespace platform
