// The one error the store's set-up throws: its text is a complete sentence for the log.
#pragma once

#include <stdexcept>

namespace platform {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform
