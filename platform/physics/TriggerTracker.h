// Turns the touching pairs of each trigger pass into entries: a pair counts once when it starts
// touching and again only after a pass in which it did not touch.
#pragma once

#include <vector>

#include "platform/physics/CollisionWorld.h"

namespace platform {

class TriggerTracker {
public:
    // `touching` is sorted (as findTriggerTouches leaves it); `entered` gets the new pairs in order.
    void update(const std::vector<BodyPair>& touching, std::vector<BodyPair>& entered);
    void clear() { last_.clear(); }

private:
    std::vector<BodyPair> last_;
};

}  // namespace platform
