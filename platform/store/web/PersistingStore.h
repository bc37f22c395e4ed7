// A web page keeps its files in memory; this store hands every write on to the store it wraps
// and then has the page copy the files to the browser's lasting storage, so that progress
// survives a reload.
#pragma once

#include <memory>

#include "platform/store/SettingsStore.h"

namespace platform {

class PersistingStore final : public SettingsStore {
public:
    explicit PersistingStore(std::unique_ptr<SettingsStore> inner) : inner_(std::move(inner)) {}

    int get(std::string_view key) const override { return inner_->get(key); }
    bool set(std::string_view key, int value) override;
    bool has(std::string_view key) const override { return inner_->has(key); }
    bool update(const std::function<void(StoreTransaction&)>& body) override;
    int unsavedWrites() const override { return inner_->unsavedWrites(); }

private:
    std::unique_ptr<SettingsStore> inner_;
};

}  // namespace platform
