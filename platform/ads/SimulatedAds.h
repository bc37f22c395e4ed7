// Our own two ad networks, for the desktop and for tests: nothing leaves the machine. Loads take
// a short while and fill or fail by the settings; a shown ad "plays" a simulated video that the
// overlay in the game window shows with its countdown and its skip and close controls. Without
// a player at the controls (headless, or when the settings say so) a video ends by itself when
// its time is up: completed, skipped or failed, as the settings say.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/DisplayAdNetwork.h"
#include "platform/ads/VideoAdNetwork.h"
#include "platform/core/Service.h"

namespace platform {
class Engine;
}

namespace platform::ads {

enum class VideoEnding { Complete, Skip, Fail };

struct SimulatedAdSettings {
    bool fillA = true;            // network A's placements load
    bool fillB = true;            // network B's ads load
    bool initFailsA = false;      // network A's initialisation fails
    float loadSeconds = 0.5f;     // how long a load takes
    float videoSeconds = 5;       // how long a video plays
    bool unattended = true;       // videos end by themselves (headless); false: the player's controls end them
    VideoEnding ending = VideoEnding::Complete;  // how an unattended video ends
};

class SimulatedAds : public Service {
public:
    explicit SimulatedAds(Engine& engine);
    ~SimulatedAds() override;

    SimulatedAdSettings settings;

    VideoAdNetwork& networkA();
    DisplayAdNetwork& networkB();

    // The video on screen, for the overlay.
    struct Video {
        std::string network;  // "A" or "B"
        std::string unit;     // placement or ad-unit id
        bool rewarded = false;
        bool testMode = false;
        float length = 0;
        float elapsed = 0;
        float remaining() const { return length > elapsed ? length - elapsed : 0; }
    };
    const std::optional<Video>& playing() const { return playing_; }
    // The banner at the bottom of the screen, when one is loaded and not hidden.
    std::optional<std::string> bannerShown() const;

    // The overlay's controls: skip ends the video unwatched; close, once the countdown is over,
    // ends it watched.
    void Skip();
    void Close();

    void onPhase(FramePhase phase, Engine& engine) override;

    class NetworkA;
    class NetworkB;

private:
    friend class NetworkA;
    friend class NetworkB;
    struct Pending {
        double at;
        const void* owner;  // the listener it calls, if any
        std::function<void()> action;
    };
    void After(float seconds, const void* owner, std::function<void()> action);
    void Forget(const void* owner);
    void Play(Video video, const void* owner, std::function<void(VideoEnding)> ended);
    void End(VideoEnding ending);

    Engine& engine_;
    std::unique_ptr<NetworkA> a_;
    std::unique_ptr<NetworkB> b_;
    std::vector<Pending> pending_;
    std::optional<Video> playing_;
    std::function<void(VideoEnding)> ended_;
    const void* endedOwner_ = nullptr;
};

}  // namespace platform::ads
