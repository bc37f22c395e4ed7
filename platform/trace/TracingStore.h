// A settings store that passes everything to another one and traces each write as a "store"
// event (key, value). The writes of an update() are traced once it has saved them, in the order
// they were made.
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
    void set(std::string_view key, int value) override;
    bool has(std::string_view key) const override { return inner_->has(key); }
    void update(const std::function<void(StoreTransaction&)>& body) override;

private:
    using Writes = std::vector<std::pair<std::string, int>>;

    void trace(std::string_view key, int value);

    std::shared_ptr<SettingsStore> inner_;
    TraceWriter& trace_;
    Writes* pending_ = nullptr;  // the writes of the update() running now, not yet saved
};

}  // namespace platform
