// Ad network B as the game's ad controller sees it: banners, interstitials, rewarded and
// rewarded-interstitial ads, each an object made for an ad-unit id, loaded with an ad request,
// reporting back through its event handlers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ads {

struct AdRequest {
    std::vector<std::string> keywords;
};
struct AdError {
    int code = 0;
    std::string message;
};
struct Reward {
    std::string type;
    double amount = 0;
};
struct InitializationStatus {
    bool ready = true;
};
enum class AdKind { Banner, Interstitial, Rewarded, RewardedInterstitial };
enum class AdPosition { Top, Bottom };

class DisplayAdNetwork;

// The handlers an ad may raise; each may be empty. Banners raise loaded, failed to load, opening,
// closed and paid; full-screen ads the rest as well.
struct AdEvents {
    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void(const AdError&)> OnAdFailedToShow;
    std::function<void()> OnAdDidRecordImpression;
    std::function<void(long long valueMicros)> OnPaidEvent;
    std::function<void(const Reward&)> OnUserEarnedReward;
};

class AdObject : public std::enable_shared_from_this<AdObject> {
public:
    AdObject(DisplayAdNetwork& network, AdKind kind, std::string adUnitId)
        : network_(network), kind_(kind), adUnitId_(std::move(adUnitId)) {}

    AdKind kind() const { return kind_; }
    const std::string& adUnitId() const { return adUnitId_; }
    AdEvents events;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_ && !destroyed_; }
    // Full-screen ads: shows the ad; a rewarded interstitial calls `earned` when the reward is earned.
    void Show(std::function<void(const Reward&)> earned = nullptr);
    // Banners: shown once loaded, until hidden.
    void Hide();
    void Destroy();
    bool destroyed() const { return destroyed_; }
    bool hidden() const { return hidden_; }

    // For the network that serves the ad.
    void setLoaded(bool loaded) { loaded_ = loaded; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    std::function<void(const Reward&)> earned;

private:
    DisplayAdNetwork& network_;
    AdKind kind_;
    std::string adUnitId_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
};

class DisplayAdNetwork {
public:
    virtual ~DisplayAdNetwork() = default;
    virtual void Initialize(std::function<void(const InitializationStatus&)> done) = 0;
    // The banner goes at `position` in the network's standard banner size.
    virtual std::shared_ptr<AdObject> MakeAd(AdKind kind, const std::string& adUnitId, AdPosition position = AdPosition::Bottom);
    virtual void LoadRewardedInterstitial(const std::string& adUnitId, const AdRequest& request,
                                          std::function<void(std::shared_ptr<AdObject>, const AdError*)> done) = 0;
    // The network's main-thread executor: runs `action` during the next frame update.
    virtual void ExecuteInUpdate(std::function<void()> action) = 0;

    // What the ad objects ask of their network.
    virtual void Load(const std::shared_ptr<AdObject>& ad, const AdRequest& request) = 0;
    virtual void Show(const std::shared_ptr<AdObject>& ad) = 0;
    virtual void Hide(const std::shared_ptr<AdObject>& /*ad*/) {}
};

}  // namespace platform::ads
