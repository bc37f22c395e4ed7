// A settings store that passes everything to another one and traces each write as a "store"
// event (key, value).
#pragma once

#include <memory>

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

private:
    std::shared_ptr<SettingsStore> inner_;
    TraceWriter& trace_;
};

}  // namespace platform
