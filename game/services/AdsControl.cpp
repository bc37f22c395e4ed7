// The ad controller over the two networks.
#include "game/services/AdsControl.h"

#include "game/flow/GameManager.h"
#include "game/services/KeptOnce.h"
#include "game/trace/EventBus.h"
#include "game/ui/GameMenu.h"
#include "game/ui/UIManager.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"

namespace game {

using namespace platform::ads;

// Runs the game's ads over two networks: network A plays videos by placement id, while network B
// works through ad objects that this component creates, holds and replaces. onCreate starts both;
// A's completion callback loads its two placements, and B's requests a banner, an interstitial and
// a rewarded ad. The two mediation methods show B's ad if it is loaded and turn to A otherwise.
// currentType carries the wanted bonus from the moment of showing to DispatchReward, because
// neither network's reward callback names it. Network A and the ad handlers hold a plain pointer
// to the component, so onDestroy has to detach them.
AdsControl* AdsControl::instance = nullptr;

// Gives the word used for a bonus in the trace. The views point at string literals, so they stay
// valid after the call. A number outside the enum, such as a cast 9, passes every case and comes
// out as "?".
std::string_view AdsControl::RewardName(REWARD_TYPE type) {
    switch (type) {
        case REWARD_TYPE::HAT: return "HAT";
        case REWARD_TYPE::SHIELD: return "SHIELD";
        case REWARD_TYPE::X5: return "X5";
        case REWARD_TYPE::CONTINUE: return "CONTINUE";
        case REWARD_TYPE::NONE: return "NONE";
    }
    return "?";
}

// The result can be null, so the caller must test it. The log line is written at each failed
// lookup, not just the first.
AdsControl* AdsControl::Find(platform::Engine& engine, std::string_view who) {
    if (!instance) engine.log().line(std::string(who) + ": there is no AdsControl in the scene");
    return instance;
}

void AdsControl::onCreate() {
    // A copy leaves here with initialised_ still false, so it starts neither network and onDestroy
    // has nothing to undo for it.
    if (!KeepFirstInstance(*this)) return;
    initialised_ = true;
    InitializeAds();
    instance = this;
    // Nothing else starts network B; starting it here lets rewarded videos try it first.
    networkB().Initialize([this](const InitializationStatus& status) { OnNetworkBInitialized(status); });
}

void AdsControl::onDestroy() {
    // Only the kept controller registered itself with the networks; a copy skips the clean-up that
    // belongs to the other one.
    if (!initialised_) return;
    VideoAdNetwork& a = networkA();
    // InitializeAds, LoadAd and the show methods gave network A this object as three different
    // listeners. Each cast picks one of those base classes, so each registration is withdrawn
    // separately.
    a.Forget(static_cast<InitializationListener*>(this));
    a.Forget(static_cast<LoadListener*>(this));
    a.Forget(static_cast<ShowListener*>(this));
    // The handlers capture `this`, and an ad object is shared, so it may outlive the component.
    // Emptying its events keeps a late answer from calling into a destroyed controller.
    for (auto* ad : {&bannerView, &interstitialAd, &rewardedAd, &rewardedInterstitialAd})
        if (*ad) (*ad)->events = {};
    if (instance == this) instance = nullptr;
}

VideoAdNetwork& AdsControl::networkA() { return engine().service<AdNetworks>().networkA(); }
DisplayAdNetwork& AdsControl::networkB() { return engine().service<AdNetworks>().networkB(); }

void AdsControl::Trace(std::string_view network, std::string_view unit, std::string_view what) {
    raise(engine(), events::Ad{.network = network, .what = what, .unit = unit});
}

// Runs the operations in list order. An empty list, meaning an event nobody listens to, does
// nothing.
void AdsControl::Raise(const std::vector<platform::OperationRef>& event) {
    for (const auto& action : event) action();
}

// The bonus the watched video was for, through the flow controller of the scene in play.
void AdsControl::DispatchReward(std::string_view network) {
    // Raised before the checks below, so the trace records the reward even when the type is NONE
    // or no GameManager exists.
    raise(engine(), events::Ad{.network = network, .what = "reward", .type = RewardName(currentType)});
    GameManager* gm = GameManager::instance;
    // Tested before the GameManager, so a video without a bonus does not log a missing one.
    if (currentType == REWARD_TYPE::NONE) return;
    if (!gm) {
        engine().log().line("AdsControl: a reward arrived without a GameManager in the scene");
        return;
    }
    // The menu is optional: without a UIManager or a menu it is null, and HAT and SHIELD do
    // nothing. X5 and CONTINUE go straight to the GameManager and work without it.
    GameMenu* menu = gm->uiManager ? gm->uiManager->gameMenu.get() : nullptr;
    switch (currentType) {
        case REWARD_TYPE::HAT:
            if (menu) menu->GetHat();
            break;
        case REWARD_TYPE::SHIELD:
            if (menu) menu->GetShield();
            break;
        case REWARD_TYPE::X5: gm->X5Reward(); break;
        case REWARD_TYPE::CONTINUE: gm->ContinuesToPlay(); break;
        case REWARD_TYPE::NONE: break;
    }
}

// --- the game's entry points ---

void AdsControl::ShowRWMediation(REWARD_TYPE _type) {
    // Decided once, so the network named in the trace is the one used. For example, while
    // rewardedAd is null or still loading, the request is traced as "A" and goes on to ShowAdRW.
    const bool networkBReady = rewardedAd && rewardedAd->IsLoaded();
    raise(engine(), events::Ad{.network = networkBReady ? "B" : "A", .what = "request", .type = RewardName(_type)});
    if (networkBReady) {
        // Must be set before Show: when the reward is earned, DispatchReward reads the bonus from
        // here.
        currentType = _type;
        rewardedAd->Show();
        return;
    }
    // Sets currentType itself. Nothing here asks whether network A has a video ready; a failed
    // show is reported through OnShowFailure.
    ShowAdRW(_type);
}

// Same preference as for rewarded videos, but currentType is left alone because an interstitial
// grants no bonus.
void AdsControl::ShowInterstitalMediation() {
    if (interstitialAd && interstitialAd->IsLoaded()) {
        interstitialAd->Show();
        return;
    }
    ShowAd();
}

// --- network A ---

void AdsControl::InitializeAds() {
    // Only an iPhone takes the iOS ids; every other device kind falls into the Android branch.
    if (platform::deviceKind() == platform::DeviceKind::IPhone) {
        _gameId = _iOSGameId;
        _adUnitId_Inter = _iOsAdUnitId_Inter;
        _adUnitId_RW = _iOSAdUnitId_RW;
    } else {
        _gameId = _androidGameId;
        _adUnitId_Inter = _androidAdUnitId_Inter;
        _adUnitId_RW = _androidAdUnitId_RW;
    }
    // Comes after the ids are chosen, since completion leads to LoadAd, which reads
    // _adUnitId_Inter and _adUnitId_RW.
    networkA().Initialize(_gameId, _testMode, this);
}

// Network A's first loads start here, so nothing is loaded from it if initialization fails.
void AdsControl::OnInitializationComplete() {
    engine().log().line("Network A initialization complete.");
    LoadAd();
}

void AdsControl::OnInitializationFailed(InitializationError error, const std::string& message) {
    std::string line = "Network A initialization failed: ";
    line += ErrorName(error);
    line += " - " + message;
    engine().log().line(line);
}

// Both placements report to the same listener, so the load and show callbacks tell them apart by
// placementId.
void AdsControl::LoadAd() {
    engine().log().line("Loading Ad: " + _adUnitId_Inter);
    networkA().Load(_adUnitId_Inter, this);
    networkA().Load(_adUnitId_RW, this);
}

void AdsControl::ShowAd() {
    engine().log().line("Showing Ad: " + _adUnitId_Inter);
    networkA().Show(_adUnitId_Inter, this);
}

void AdsControl::ShowAdRW(REWARD_TYPE _type) {
    currentType = _type;
    networkA().Show(_adUnitId_RW, this);
}

void AdsControl::OnAdLoaded(const std::string& placementId) { Trace("A", placementId, "loaded"); }

void AdsControl::OnAdFailedToLoad(const std::string& placementId, LoadError error, const std::string& message) {
    std::string line = "Error loading Ad Unit: " + placementId + " - ";
    line += ErrorName(error);
    line += " - " + message;
    engine().log().line(line);
    Trace("A", placementId, "load failed");
}

// Only logs and traces. currentType keeps its value, and no reward is dispatched.
void AdsControl::OnShowFailure(const std::string& placementId, ShowError error, const std::string& message) {
    std::string line = "Error showing Ad Unit " + placementId + ": ";
    line += ErrorName(error);
    line += " - " + message;
    engine().log().line(line);
    Trace("A", placementId, "failed");
}

void AdsControl::OnShowStart(const std::string& placementId) { Trace("A", placementId, "shown"); }

void AdsControl::OnShowClick(const std::string&) {}

void AdsControl::OnShowComplete(const std::string& placementId, ShowCompletionState state) {
    const bool completed = state == ShowCompletionState::COMPLETED;
    Trace("A", placementId, completed ? "completed" : state == ShowCompletionState::SKIPPED ? "skipped" : "unknown");
    // Both conditions must hold for a bonus. A completed interstitial is traced as "completed" but
    // stops here because its id differs, and a skipped rewarded video stops because it was not
    // watched to the end.
    if (placementId != _adUnitId_RW || !completed) return;
    engine().log().line("Network A rewarded ad completed.");
    DispatchReward("A");
    // The video just shown is used up, so the placement is loaded again for the next request.
    networkA().Load(_adUnitId_RW, this);
}

// --- network B ---

void AdsControl::OnNetworkBInitialized(const InitializationStatus&) {
    engine().log().line("Initialization complete.");
    // The first ads are requested through ExecuteInUpdate instead of inside the initialization
    // callback. The rewarded interstitial is not among them and has its own request method.
    networkB().ExecuteInUpdate([this] {
        RequestBannerAd();
        RequestAndLoadInterstitialAd();
        RequestAndLoadRewardedAd();
    });
}

AdRequest AdsControl::CreateAdRequest() const { return AdRequest{{adRequestKeyword}}; }

void AdsControl::RequestBannerAd() {
    // The previous banner is destroyed before its pointer is overwritten; afterwards there would
    // be no way to reach it from here.
    if (bannerView) bannerView->Destroy();
    bannerView = networkB().MakeAd(AdKind::Banner, Android_Banner_Key, AdPosition::Bottom);
    // Handlers are attached before LoadAd, so an answer that comes quickly still finds them.
    // Banner answers raise the scene's events but are not traced.
    AdEvents& e = bannerView->events;
    e.OnAdLoaded = [this] { Raise(OnAdLoadedEvent); };
    e.OnAdFailedToLoad = [this](const AdError&) { Raise(OnAdFailedToLoadEvent); };
    e.OnAdOpening = [this] { Raise(OnAdOpeningEvent); };
    e.OnAdClosed = [this] { Raise(OnAdClosedEvent); };
    e.OnPaidEvent = [](long long) {};
    bannerView->LoadAd(CreateAdRequest());
}

void AdsControl::DestroyBannerAd() {
    if (bannerView) bannerView->Destroy();
}

void AdsControl::ShowBannerAd() {
    if (bannerView) bannerView->Show();
}

void AdsControl::HideBannerAd() {
    if (bannerView) bannerView->Hide();
}

// Replaces the current interstitial with a newly loading one. The close handler calls this method
// again, so each closed ad is followed by a request for the next.
void AdsControl::RequestAndLoadInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd = networkB().MakeAd(AdKind::Interstitial, Android_Interestital_Key);
    // A local copy that the handlers capture by value, so they can still name the unit after this
    // method has returned.
    const std::string unit = Android_Interestital_Key;
    AdEvents& e = interstitialAd->events;
    AttachLoadHandlers(e, unit);
    e.OnAdClosed = [this, unit] {
        Trace("B", unit, "closed");
        RequestAndLoadInterstitialAd();
        Raise(OnAdClosedEvent);
    };
    e.OnAdDidRecordImpression = [] {};
    e.OnAdFailedToShow = [](const AdError&) {};
    e.OnPaidEvent = [](long long) {};
    interstitialAd->LoadAd(CreateAdRequest());
}

// The handlers both full-screen ads have alike: loaded, failed to load and opening raise the
// scene's events of those names.
void AdsControl::AttachLoadHandlers(AdEvents& e, const std::string& unit) {
    // `unit` is a reference parameter, so the handlers capture a copy; they run long after the
    // caller's string may be gone.
    e.OnAdLoaded = [this, unit] {
        Trace("B", unit, "loaded");
        Raise(OnAdLoadedEvent);
    };
    // The error's details are dropped; the trace says only that this unit failed to load.
    e.OnAdFailedToLoad = [this, unit](const AdError&) {
        Trace("B", unit, "load failed");
        Raise(OnAdFailedToLoadEvent);
    };
    e.OnAdOpening = [this, unit] {
        Trace("B", unit, "shown");
        Raise(OnAdOpeningEvent);
    };
}

// Shows network B's ad or nothing. Unlike ShowInterstitalMediation, it does not turn to network A.
void AdsControl::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->IsLoaded()) interstitialAd->Show();
}

void AdsControl::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
}

// Creates and loads the rewarded ad that ShowRWMediation looks for first. Until it has loaded,
// rewarded requests go to network A.
void AdsControl::RequestAndLoadRewardedAd() {
    rewardedAd = networkB().MakeAd(AdKind::Rewarded, Android_RW_Key);
    const std::string unit = Android_RW_Key;
    AdEvents& e = rewardedAd->events;
    AttachLoadHandlers(e, unit);
    // Traced as "failed", the same word network A's OnShowFailure uses.
    e.OnAdFailedToShow = [this, unit](const AdError&) {
        Trace("B", unit, "failed");
        Raise(OnAdFailedToShowEvent);
    };
    e.OnAdClosed = [this, unit] {
        Trace("B", unit, "closed");
        RequestAndLoadRewardedAd();
        Raise(OnAdClosedEvent);
    };
    // The Reward object is ignored: the bonus is the one stored in currentType when the ad was
    // shown. It is granted before the scene's own listeners are told.
    e.OnUserEarnedReward = [this, unit](const Reward&) {
        Trace("B", unit, "completed");
        DispatchReward("B");
        Raise(OnUserEarnedRewardEvent);
    };
    e.OnAdDidRecordImpression = [] {};
    e.OnPaidEvent = [](long long) {};
    rewardedAd->LoadAd(CreateAdRequest());
}

// Uses network B alone. Without an ad object it returns before touching currentType, so an earlier
// choice is kept.
void AdsControl::ShowRewardedAd(REWARD_TYPE _type) {
    if (!rewardedAd) return;
    currentType = _type;
    rewardedAd->Show();
}

void AdsControl::RequestAndLoadRewardedInterstitialAd() {
    networkB().LoadRewardedInterstitial(
        rewardedInterstitialAdUnitId, CreateAdRequest(),
        [this](std::shared_ptr<AdObject> ad, const AdError* error) {
            // A failed load leaves the field as it was, so an ad obtained earlier stays available.
            if (error || !ad) return;
            rewardedInterstitialAd = std::move(ad);
            AdEvents& e = rewardedInterstitialAd->events;
            e.OnAdOpening = [] {};
            e.OnPaidEvent = [](long long) {};
            e.OnAdDidRecordImpression = [] {};
            // ShowRewardedInterstitialAd tests only this pointer. Clearing it on close, or on a
            // failed show, makes further calls do nothing until another load succeeds.
            e.OnAdClosed = [this] { rewardedInterstitialAd = nullptr; };
            e.OnAdFailedToShow = [this](const AdError&) { rewardedInterstitialAd = nullptr; };
        });
}

void AdsControl::ShowRewardedInterstitialAd() {
    if (rewardedInterstitialAd) rewardedInterstitialAd->Show([](const Reward&) {});
}

// Registers members under their names. _gameId, _adUnitId_Inter and _adUnitId_RW are absent
// because InitializeAds fills them from the per-platform fields listed here. The operations are
// all methods without parameters.
void AdsControl::describe(platform::Fields<AdsControl>& f) {
    f.field("Android_AppID", &AdsControl::Android_AppID);
    f.field("IOS_AppID", &AdsControl::IOS_AppID);
    f.field("Android_Banner_Key", &AdsControl::Android_Banner_Key);
    f.field("IOS_Banner_Key", &AdsControl::IOS_Banner_Key);
    f.field("Android_Interestital_Key", &AdsControl::Android_Interestital_Key);
    f.field("IOS_Interestital_Key", &AdsControl::IOS_Interestital_Key);
    f.field("Android_RW_Key", &AdsControl::Android_RW_Key);
    f.field("IOS_RW_Key", &AdsControl::IOS_RW_Key);
    f.field("OnAdLoadedEvent", &AdsControl::OnAdLoadedEvent);
    f.field("OnAdFailedToLoadEvent", &AdsControl::OnAdFailedToLoadEvent);
    f.field("OnAdOpeningEvent", &AdsControl::OnAdOpeningEvent);
    f.field("OnAdFailedToShowEvent", &AdsControl::OnAdFailedToShowEvent);
    f.field("OnUserEarnedRewardEvent", &AdsControl::OnUserEarnedRewardEvent);
    f.field("OnAdClosedEvent", &AdsControl::OnAdClosedEvent);
    f.field("_androidAdUnitId_Inter", &AdsControl::_androidAdUnitId_Inter);
    f.field("_iOsAdUnitId_Inter", &AdsControl::_iOsAdUnitId_Inter);
    f.field("_androidAdUnitId_RW", &AdsControl::_androidAdUnitId_RW);
    f.field("_iOSAdUnitId_RW", &AdsControl::_iOSAdUnitId_RW);
    f.field("_androidGameId", &AdsControl::_androidGameId);
    f.field("_iOSGameId", &AdsControl::_iOSGameId);
    f.field("_testMode", &AdsControl::_testMode);
    f.field("adRequestKeyword", &AdsControl::adRequestKeyword);
    f.field("rewardedInterstitialAdUnitId", &AdsControl::rewardedInterstitialAdUnitId);
    f.op("ShowInterstitalMediation", &AdsControl::ShowInterstitalMediation);
    f.op("ShowBannerAd", &AdsControl::ShowBannerAd);
    f.op("HideBannerAd", &AdsControl::HideBannerAd);
    f.op("DestroyBannerAd", &AdsControl::DestroyBannerAd);
    f.op("ShowInterstitialAd", &AdsControl::ShowInterstitialAd);
    f.op("ShowRewardedInterstitialAd", &AdsControl::ShowRewardedInterstitialAd);
}

RIDGELINE_COMPONENT(AdsControl)

}  // namespace game
