// The JSON type used by scene and template files.
#pragma once

#include <nlohmann/json.hpp>

namespace platform {
using Json = nlohmann::json;
}
