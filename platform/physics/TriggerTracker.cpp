// Entry detection by difference of sorted pair sets, pass to pass.
#include "platform/physics/TriggerTracker.h"

#include <algorithm>
#include <iterator>

namespace platform {

void TriggerTracker::update(const std::vector<BodyPair>& touching, std::vector<BodyPair>& entered) {
    entered.clear();
    std::set_difference(touching.begin(), touching.end(), last_.begin(), last_.end(),
                        std::back_inserter(entered));
    last_ = touching;
}

}  // namespace platform
