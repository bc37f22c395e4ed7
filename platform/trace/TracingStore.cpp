#include "platform/trace/TracingStore.h"

#include "platform/trace/TraceWriter.h"

namespace platform {

void TracingStore::set(std::string_view key, int value) {
    inner_->set(key, value);
    trace_.write("store", {{"key", std::string(key)}, {"value", value}});
}

}  // namespace platform
