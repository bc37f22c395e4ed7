// MemoryStore: an ordered map with lookup by string_view; an update writes to a copy that takes
// the map's place when the body returns.
#include "platform/store/MemoryStore.h"

namespace platform {
namespace {

using Values = std::map<std::string, int, std::less<>>;

int valueIn(const Values& values, std::string_view key) {
    const auto it = values.find(key);
    return it == values.end() ? 0 : it->second;
}

// The key is copied into a std::string only when it is new; find() takes the string_view as it is
// because std::less<> is transparent.
void write(Values& values, std::string_view key, int value) {
    const auto it = values.find(key);
    if (it == values.end())
        values.emplace(std::string(key), value);
    else
        it->second = value;
}

}  // namespace

// Works on its own full copy of the map, so dropping the object is all it takes to undo an update.
class MemoryStore::Transaction final : public StoreTransaction {
public:
    explicit Transaction(Values values) : values(std::move(values)) {}
    int get(std::string_view key) const override { return valueIn(values, key); }
    bool has(std::string_view key) const override { return values.find(key) != values.end(); }
    void set(std::string_view key, int value) override { write(values, key, value); }
    int add(std::string_view key, int delta) override {
        // get() reads the copy, so adding 5 twice to a missing key returns 5, then 10.
        const int sum = saturatingAdd(get(key), delta);
        set(key, sum);
        return sum;
    }

    Values values;
};

int MemoryStore::get(std::string_view key) const {
    // While an update runs, the store's own reads go to its copy too, so they agree with the
    // transaction's.
    return open_ ? open_->get(key) : valueIn(values_, key);
}

bool MemoryStore::set(std::string_view key, int value) {
    if (open_)
        open_->set(key, value);
    else
        write(values_, key, value);
    return true;
}

bool MemoryStore::has(std::string_view key) const {
    return open_ ? open_->has(key) : values_.find(key) != values_.end();
}

bool MemoryStore::update(const std::function<void(StoreTransaction&)>& body) {
    // A nested update writes straight into the outer copy; if it throws and the outer body catches
    // that, its earlier writes stay.
    if (open_) {
        body(*open_);
        return true;
    }
    Transaction transaction(values_);
    open_ = &transaction;
    try {
        body(transaction);
    } catch (...) {
        // The pointer refers to a local about to be destroyed, so it is cleared before the
        // exception leaves; values_ was not touched.
        open_ = nullptr;
        throw;
    }
    open_ = nullptr;
    values_ = std::move(transaction.values);
    return true;
}

}  // namespace platform
