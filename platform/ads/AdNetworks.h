// The two ad networks the game's ad controller drives: our simulated ones unless a test puts
// others in their place.
#pragma once

#include <memory>

#include "platform/ads/DisplayAdNetwork.h"
#include "platform/ads/VideoAdNetwork.h"
#include "platform/core/Service.h"

namespace platform {
class Engine;
}

namespace platform::ads {

class AdNetworks : public Service {
public:
    explicit AdNetworks(Engine& engine);

    VideoAdNetwork& networkA();
    DisplayAdNetwork& networkB();
    void setNetworkA(std::unique_ptr<VideoAdNetwork> a) { a_ = std::move(a); }
    void setNetworkB(std::unique_ptr<DisplayAdNetwork> b) { b_ = std::move(b); }

private:
    Engine& engine_;
    std::unique_ptr<VideoAdNetwork> a_;
    std::unique_ptr<DisplayAdNetwork> b_;
};

}  // namespace platform::ads
