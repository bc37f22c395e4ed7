// The simulated networks: timers on the engine's clock, one video at a time.
#include "platform/ads/SimulatedAds.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform::ads {

// Serves placements by id. Each queued action and video carries its listener as the owner key,
// which is what lets Forget find and silence them.
class SimulatedAds::NetworkA : public VideoAdNetwork {
public:
    explicit NetworkA(SimulatedAds& ads) : ads_(ads) {}

    void Initialize(const std::string& gameId, bool testMode, InitializationListener* listener) override {
        testMode_ = testMode;
        // Even with a delay of 0 the answer goes through the queue, so the listener is called from
        // onPhase and not from inside Initialize.
        ads_.After(0, listener, [this, gameId, listener] {
            if (ads_.settings.initFailsA)
                listener->OnInitializationFailed(InitializationError::INTERNAL_ERROR, "simulated initialization failure");
            else if (gameId.empty())
                listener->OnInitializationFailed(InitializationError::INVALID_ARGUMENT, "the game id is empty");
            else {
                initialised_ = true;
                listener->OnInitializationComplete();
            }
        });
    }

    void Load(const std::string& placementId, LoadListener* listener) override {
        // The settings and the initialised flag are read when the load falls due, not when it is
        // requested, so a load started before initialisation finishes can still succeed.
        ads_.After(ads_.settings.loadSeconds, listener, [this, placementId, listener] {
            if (!initialised_) {
                listener->OnAdFailedToLoad(placementId, LoadError::INITIALIZE_FAILED, "the network is not initialized");
            } else if (!ads_.settings.fillA) {
                listener->OnAdFailedToLoad(placementId, LoadError::NO_FILL, "no simulated ad to fill " + placementId);
            } else {
                ready_[placementId] = true;
                listener->OnAdLoaded(placementId);
            }
        });
    }

    void Show(const std::string& placementId, ShowListener* listener) override {
        if (!initialised_) {
            listener->OnShowFailure(placementId, ShowError::NOT_INITIALIZED, "the network is not initialized");
            return;
        }
        // An id that was never loaded is inserted here as false, so it is reported as not ready
        // too.
        if (!ready_[placementId]) {
            listener->OnShowFailure(placementId, ShowError::NOT_READY, "placement " + placementId + " is not ready");
            return;
        }
        // Both networks share this one video slot, so a video of network B also blocks this show.
        if (ads_.playing_) {
            listener->OnShowFailure(placementId, ShowError::ALREADY_SHOWING, "another video is showing");
            return;
        }
        // A load pays for one show: the flag is cleared before the listener hears of the start,
        // and the placement must be loaded again afterwards.
        ready_[placementId] = false;
        listener->OnShowStart(placementId);
        Video video{"A", placementId, false, testMode_, ads_.settings.videoSeconds, 0};
        ads_.Play(std::move(video), listener, [placementId, listener](VideoEnding ending) {
            if (ending == VideoEnding::Fail)
                listener->OnShowFailure(placementId, ShowError::VIDEO_PLAYER_ERROR, "the simulated video did not play");
            else
                listener->OnShowComplete(placementId, ending == VideoEnding::Complete ? ShowCompletionState::COMPLETED
                                                                                       : ShowCompletionState::SKIPPED);
        });
    }

    void Forget(const void* listener) override { ads_.Forget(listener); }

private:
    SimulatedAds& ads_;
    bool initialised_ = false;
    bool testMode_ = false;
    std::map<std::string, bool> ready_;
};

// Serves ad objects instead of listeners. Its queue entries have a null owner, so Forget with a
// listener leaves them alone; pending loads and videos hold the ad weakly instead and go quiet
// once it is gone.
class SimulatedAds::NetworkB : public DisplayAdNetwork {
public:
    explicit NetworkB(SimulatedAds& ads) : ads_(ads) {}

    void Initialize(std::function<void(const InitializationStatus&)> done) override {
        ads_.After(0, nullptr, [done] { done(InitializationStatus{}); });
    }

    std::shared_ptr<AdObject> MakeAd(AdKind kind, const std::string& adUnitId, AdPosition position) override {
        auto ad = DisplayAdNetwork::MakeAd(kind, adUnitId, position);
        // Held weakly, so the list does not keep a banner alive after its user lets go of it.
        if (kind == AdKind::Banner) banners_.push_back(ad);
        return ad;
    }

    void LoadRewardedInterstitial(const std::string& adUnitId, const AdRequest&,
                                  std::function<void(std::shared_ptr<AdObject>, const AdError*)> done) override {
        ads_.After(ads_.settings.loadSeconds, nullptr, [this, adUnitId, done] {
            if (!ads_.settings.fillB) {
                // The error lives on the stack, so the callback must not keep the pointer after it
                // returns.
                const AdError error{3, "No fill."};
                done(nullptr, &error);
                return;
            }
            auto ad = DisplayAdNetwork::MakeAd(AdKind::RewardedInterstitial, adUnitId);
            ad->setLoaded(true);
            done(ad, nullptr);
        });
    }

    void ExecuteInUpdate(std::function<void()> action) override { ads_.After(0, nullptr, std::move(action)); }

    void Load(const std::shared_ptr<AdObject>& ad, const AdRequest&) override {
        // A waiting load does not keep its ad alive; if the ad is released or destroyed before the
        // load is due, no event is raised.
        std::weak_ptr<AdObject> weak = ad;
        ads_.After(ads_.settings.loadSeconds, nullptr, [this, weak] {
            auto ad = weak.lock();
            if (!ad || ad->destroyed()) return;
            if (ads_.settings.fillB) {
                ad->setLoaded(true);
                if (ad->events.OnAdLoaded) ad->events.OnAdLoaded();
            } else if (ad->events.OnAdFailedToLoad) {
                ad->events.OnAdFailedToLoad(AdError{3, "No fill."});
            }
        });
    }

    void Show(const std::shared_ptr<AdObject>& ad) override {
        auto failed = [&ad](const std::string& why) {
            if (ad->events.OnAdFailedToShow) ad->events.OnAdFailedToShow(AdError{0, why});
        };
        if (!ad->IsLoaded()) return failed("The ad is not ready to be shown.");
        if (ads_.playing_) return failed("Another ad is showing.");
        // Cleared before any handler runs, so one load allows one show and a handler may already
        // request the next load.
        ad->setLoaded(false);
        if (ad->events.OnAdOpening) ad->events.OnAdOpening();
        if (ad->events.OnAdDidRecordImpression) ad->events.OnAdDidRecordImpression();
        const bool rewarded = ad->kind() != AdKind::Interstitial;
        Video video{"B", ad->adUnitId(), rewarded, false, ads_.settings.videoSeconds, 0};
        std::weak_ptr<AdObject> weak = ad;
        ads_.Play(std::move(video), nullptr, [weak, rewarded](VideoEnding ending) {
            auto ad = weak.lock();
            if (!ad) return;
            if (ending == VideoEnding::Fail) {
                if (ad->events.OnAdFailedToShow) ad->events.OnAdFailedToShow(AdError{0, "The video did not play."});
                return;
            }
            // Order on a completed rewarded ad: the reward event, the callback given to Show, then
            // closed. A skipped ad raises closed alone, and a failed one raises only the failure.
            if (ending == VideoEnding::Complete && rewarded) {
                const Reward reward{"reward", 1};
                if (ad->events.OnUserEarnedReward) ad->events.OnUserEarnedReward(reward);
                if (ad->earned) ad->earned(reward);
            }
            if (ad->events.OnAdClosed) ad->events.OnAdClosed();
        });
    }

    std::optional<std::string> BannerShown() {
        // Released banners are dropped first; then the earliest made banner that is loaded and not
        // hidden wins, so at most one is reported.
        std::erase_if(banners_, [](const std::weak_ptr<AdObject>& w) { return w.expired(); });
        for (const auto& w : banners_)
            if (auto ad = w.lock(); ad && ad->IsLoaded() && !ad->hidden()) return ad->adUnitId();
        return std::nullopt;
    }

private:
    SimulatedAds& ads_;
    std::vector<std::weak_ptr<AdObject>> banners_;
};

SimulatedAds::SimulatedAds(Engine& engine)
    : engine_(engine), a_(std::make_unique<NetworkA>(*this)), b_(std::make_unique<NetworkB>(*this)) {
    // Sets the default from the engine's configuration; settings is public and may be changed
    // afterwards.
    settings.unattended = engine.config().headless;
}

SimulatedAds::~SimulatedAds() = default;

VideoAdNetwork& SimulatedAds::networkA() { return *a_; }
DisplayAdNetwork& SimulatedAds::networkB() { return *b_; }

std::optional<std::string> SimulatedAds::bannerShown() const { return b_->BannerShown(); }

void SimulatedAds::After(float seconds, const void* owner, std::function<void()> action) {
    // Stores an absolute due time: queued at 10.0 with a delay of 0.5, the action is due at 10.5.
    pending_.push_back({engine_.time().now + seconds, owner, std::move(action)});
}

void SimulatedAds::Forget(const void* owner) {
    std::erase_if(pending_, [owner](const Pending& p) { return p.owner == owner; });
    // A video already playing runs on to its end, but nobody is told about it.
    if (playing_ && endedOwner_ == owner) ended_ = nullptr;
}

// Replaces whatever is in the slot, so callers must check playing_ first, as both Show methods do.
void SimulatedAds::Play(Video video, const void* owner, std::function<void(VideoEnding)> ended) {
    playing_ = std::move(video);
    endedOwner_ = owner;
    ended_ = std::move(ended);
}

void SimulatedAds::End(VideoEnding ending) {
    // The slot is emptied before the callback runs, so the callback may start another video.
    // Resetting afterwards would refuse that new video or wipe it out.
    auto ended = std::move(ended_);
    ended_ = nullptr;
    playing_.reset();
    if (ended) ended(ending);
}

void SimulatedAds::Skip() {
    if (playing_) End(VideoEnding::Skip);
}

void SimulatedAds::Close() {
    // Does nothing while time remains, so a video cannot count as completed early.
    if (playing_ && playing_->remaining() <= 0) End(VideoEnding::Complete);
}

void SimulatedAds::onPhase(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::BeforeUpdate) return;
    // What comes due now; actions queue more for later frames.
    std::vector<Pending> due;
    // Due actions are moved out before any of them runs, because an action may call After, and
    // growing pending_ would invalidate the iterator.
    const double now = engine.time().now;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The small tolerance keeps rounding in the clock sum from delaying an action by a frame.
        if (it->at <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) p.action();
    if (!playing_) return;
    // A video started by an action just above already gets this frame's time. With a length of 5
    // and frames of 0.5, the tenth addition brings the remainder to 0.
    playing_->elapsed += engine.time().dt;
    // With a player at the controls the finished video waits for Close, except when the ending is
    // set to Fail, which no control can produce.
    if (playing_->remaining() <= 0 && (settings.unattended || settings.ending == VideoEnding::Fail)) End(settings.ending);
}

}  // namespace platform::ads
