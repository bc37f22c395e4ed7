// A settings store that passes everything to another one and traces each write as a "store"
// event (key, value) once it is saved, or a "store_failed" event when it could not be. The writes
// of an update() are traced once its save is done, in the order they were made.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/SettingsStore.h"

namespace platform {

class TraceWriter;

class TracingStore final : public SettingsStore {
public:
    TracingStore(std::shared_ptr<SettingsStore> inner, TraceWriter& trace)
        : inner_(std::move(inner)), trace_(trace) {}

    int get(std::string_view key) const override { return inner_->get(key); }
    bool set(std::string_view key, int value) override;
    bool has(std::string_view key) const override { return inner_->has(key); }
    bool update(const std::function<void(StoreTransaction&)>& body) override;
    int unsavedWrites() const override { return inner_->unsavedWrites(); }

private:
    using Writes = std::vector<std::pair<std::string, int>>;

    // A "store" line for a saved write, a "store_failed" line for one that was not saved.
    void trace(std::string_view key, int value, bool saved);

    std::shared_ptr<SettingsStore> inner_;
    TraceWriter& trace_;
    Writes* pending_ = nullptr;  // the writes of the update() running now, not yet saved
};

}  // namespace platform
