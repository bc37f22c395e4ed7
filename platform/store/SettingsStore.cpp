/*
 * Sums in long long, where two ints cannot overflow, then clamps to int.
 */
#include "platform/store/SettingsStore.h"

#include <climits>

namespace platform {

int saturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

}  // namespace platform
