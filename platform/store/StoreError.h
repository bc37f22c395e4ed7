// The one error the store's set-up throws: its text is a complete sentence for the log.
#pragma once

#include <stdexcept>

namespace platform {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The store file is there and intact but may not be written (its permissions, a read-only
// disk): it is read, never set aside.
class StoreReadOnly : public StoreError {
public:
    using StoreError::StoreError;
};

}  // namespace platform
