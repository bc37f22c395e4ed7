// Short text for numbers and vectors in the log lines about bad collider sizes.
#pragma once

#include <cstdio>
#include <string>

#include "platform/math/Math.h"

namespace platform {

inline std::string sizeText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

inline std::string sizeText(Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}

}  // namespace platform
