/*
 * Puts trace events on the write path of a wrapped settings store. A lone set() reaches the inner
 * store first and is traced with its result. During an update(), writes collect in the list
 * pending_ points to, filled by the Recorder given to the body and by direct set() calls alike.
 * The outermost update() emits that list after the inner store returns, as only then is the
 * outcome known.
 */
#include "platform/trace/TracingStore.h"

#include "platform/trace/TraceWriter.h"

namespace platform {
namespace {

// Passes an update's reads and writes through and notes each write with the value it left.
class Recorder final : public StoreTransaction {
public:
    Recorder(StoreTransaction& inner, std::vector<std::pair<std::string, int>>& writes)
        : inner_(inner), writes_(writes) {}

    int get(std::string_view key) const override { return inner_.get(key); }
    bool has(std::string_view key) const override { return inner_.has(key); }
    void set(std::string_view key, int value) override {
        inner_.set(key, value);
        writes_.emplace_back(std::string(key), value);
    }
    int add(std::string_view key, int delta) override {
        const int sum = inner_.add(key, delta);
        // The resulting total is noted, not the delta: adding 5 to a stored 10 records 15.
        writes_.emplace_back(std::string(key), sum);
        return sum;
    }

private:
    StoreTransaction& inner_;
    std::vector<std::pair<std::string, int>>& writes_;
};

}  // namespace

void TracingStore::trace(std::string_view key, int value, bool saved) {
    trace_.write(saved ? "store" : "store_failed", {{"key", std::string(key)}, {"value", value}});
}

bool TracingStore::set(std::string_view key, int value) {
    const bool saved = inner_->set(key, value);
    if (pending_)
        pending_->emplace_back(std::string(key), value);
    else
        trace(key, value, saved);
    return saved;
}

bool TracingStore::update(const std::function<void(StoreTransaction&)>& body) {
    // An update started inside another one joins it; the outermost traces the writes of both.
    Writes writes;
    const bool outermost = pending_ == nullptr;
    if (outermost) pending_ = &writes;
    Writes& into = *pending_;
    bool saved = true;
    try {
        saved = inner_->update([&](StoreTransaction& inner) {
            Recorder recorder(inner, into);
            body(recorder);
        });
    } catch (...) {
        // pending_ points at this call's local list, so it is cleared before the exception leaves;
        // a later set() would otherwise append to a destroyed vector.
        if (outermost) pending_ = nullptr;
        throw;
    }
    if (!outermost) return saved;
    pending_ = nullptr;
    for (const auto& [key, value] : writes) trace(key, value, saved);
    return saved;
}

}  // namespace platform
