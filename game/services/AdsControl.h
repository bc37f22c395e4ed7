// The game's one ad controller: network A (a video network of placements) and network B (ad
// objects by ad unit), rewarded videos with network B first and network A as the fallback, the
// reward handed to the bonus it was for, interstitials with the same fallback, and banners. The
// first controller survives every scene load; the copies that come with reloaded scenes remove
// themselves at creation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdNetworks.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace game {

class AdsControl : public platform::Component,
                   public platform::ads::InitializationListener,
                   public platform::ads::LoadListener,
                   public platform::ads::ShowListener {
public:
    enum class REWARD_TYPE : std::int32_t { HAT = 0, SHIELD = 1, X5 = 2, CONTINUE = 3, NONE = 4 };
    static std::string_view RewardName(REWARD_TYPE type);

    static AdsControl* instance;
    static AdsControl* Instance() { return instance; }
    // The instance for a control that needs it; null, with a log line naming `who`, when the
    // scene has none.
    static AdsControl* Find(platform::Engine& engine, std::string_view who);

    std::string Android_AppID, IOS_AppID;
    std::string Android_Banner_Key, IOS_Banner_Key;
    std::string Android_Interestital_Key, IOS_Interestital_Key;
    std::string Android_RW_Key, IOS_RW_Key;
    std::shared_ptr<platform::ads::AdObject> appOpenAd;
    std::shared_ptr<platform::ads::AdObject> bannerView;
    std::shared_ptr<platform::ads::AdObject> interstitialAd;
    std::shared_ptr<platform::ads::AdObject> rewardedAd;
    std::shared_ptr<platform::ads::AdObject> rewardedInterstitialAd;
    bool isShowingAppOpenAd = false;
    std::vector<platform::OperationRef> OnAdLoadedEvent, OnAdFailedToLoadEvent, OnAdOpeningEvent,
        OnAdFailedToShowEvent, OnUserEarnedRewardEvent, OnAdClosedEvent;
    REWARD_TYPE currentType = REWARD_TYPE::HAT;
    std::string _androidAdUnitId_Inter = "Interstitial_Android";
    std::string _iOsAdUnitId_Inter = "Interstitial_iOS";
    std::string _adUnitId_Inter;
    std::string _androidAdUnitId_RW = "Rewarded_Android";
    std::string _iOSAdUnitId_RW = "Rewarded_iOS";
    std::string _adUnitId_RW;
    std::string _androidGameId, _iOSGameId;
    bool _testMode = false;
    std::string _gameId;
    // Network B: the one keyword of every ad request, and the rewarded interstitial's ad unit.
    std::string adRequestKeyword;
    std::string rewardedInterstitialAdUnitId;

    // Entry points of the game.
    void ShowRWMediation(REWARD_TYPE _type);
    void ShowInterstitalMediation();

    // Network A.
    void InitializeAds();
    void LoadAd();
    void ShowAd();
    void ShowAdRW(REWARD_TYPE _type);
    void OnInitializationComplete() override;
    void OnInitializationFailed(platform::ads::InitializationError error, const std::string& message) override;
    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, platform::ads::LoadError error,
                          const std::string& message) override;
    void OnShowFailure(const std::string& placementId, platform::ads::ShowError error,
                       const std::string& message) override;
    void OnShowStart(const std::string& placementId) override;
    void OnShowClick(const std::string& placementId) override;
    void OnShowComplete(const std::string& placementId, platform::ads::ShowCompletionState state) override;

    // Network B.
    void OnNetworkBInitialized(const platform::ads::InitializationStatus& status);
    platform::ads::AdRequest CreateAdRequest() const;
    void RequestBannerAd();
    void DestroyBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    void RequestAndLoadRewardedAd();
    void ShowRewardedAd(REWARD_TYPE _type);
    void RequestAndLoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();

    void onCreate() override;
    void onDestroy() override;

    static void describe(platform::Fields<AdsControl>& f);

private:
    void DispatchReward(std::string_view network);
    void Raise(const std::vector<platform::OperationRef>& event);
    void AttachLoadHandlers(platform::ads::AdEvents& e, const std::string& unit);
    void Trace(std::string_view network, std::string_view unit, std::string_view what);
    platform::ads::VideoAdNetwork& networkA();
    platform::ads::DisplayAdNetwork& networkB();
    bool initialised_ = false;  // this copy is the controller (not one that removed itself)
};

}  // namespace game
