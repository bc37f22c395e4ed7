// The ad controller on scriptable networks: one controller per run, the ids by platform, the
// rewarded mediation (network B when loaded, network A after), the reward by type, and the
// debug lines of network A.
#include <gtest/gtest.h>

#include "game/ads_fixture.h"
#include "platform/core/Device.h"

namespace {

using adstest::AdsGame;
using game::AdsControl;
using RT = game::AdsControl::REWARD_TYPE;
using platform::ads::AdKind;
using platform::ads::ShowCompletionState;

class AdsControlTest : public AdsGame {
protected:
    // The device kind is set by a free function, not on the engine, so it would outlast the test's
    // engine and change the ids the next test sees.
    void TearDown() override {
        platform::setDeviceKind(platform::DeviceKind::Desktop);
        AdsGame::TearDown();
    }
    // Network A initialised and both placements loaded.
    void InitialiseA() {
        // Needs StartAds first, which gives the fake its listener. Completion comes before the two
        // load answers because it is what makes the controller request the loads. Those requests
        // stay in a->calls, so tests that compare the calls clear them afterwards.
        a->initListener->OnInitializationComplete();
        a->loadListener->OnAdLoaded("Interstitial_Android");
        a->loadListener->OnAdLoaded("Rewarded_Android");
    }
};

// Each reload brings the scene's own AdsControl object in again, so the test checks that the first
// instance stays and that the newcomer is gone after two frames.
TEST_F(AdsControlTest, TheFirstControllerSurvivesReloadsAndTheCopiesRemoveThemselves) {
    StartAds();
    AdsControl* first = AdsControl::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->object().keptAcrossScenes());
    for (int reload = 0; reload < 2; ++reload) {
        gm().NextLevel();
        engine().runFrames(2);
        EXPECT_EQ(AdsControl::instance, first);
        int controllers = 0;
        // Counts components rather than objects, so a second controller on the same object would
        // be noticed too.
        for (auto* o : engine().scene().objects()) controllers += static_cast<int>(o->getComponents<AdsControl>().size());
        EXPECT_EQ(controllers, 1) << "reload " << reload;
    }
    // The fake does not complete initialisation by itself, so no load calls follow and the list is
    // exactly one entry after both reloads.
    EXPECT_EQ(a->calls, std::vector<std::string>{"init:ridgeline-android:test"}) << "network A is initialised once";
}

TEST_F(AdsControlTest, TheIdsComeFromThePlatformsFields) {
    struct Case {
        platform::DeviceKind device;
        const char* gameId;
        const char* inter;
        const char* rewarded;
    };
    // Desktop shares the Android ids; only the iPhone row expects others, such as
    // "init:ridgeline-ios:test".
    const Case cases[] = {
        {platform::DeviceKind::Desktop, "ridgeline-android", "Interstitial_Android", "Rewarded_Android"},
        {platform::DeviceKind::Android, "ridgeline-android", "Interstitial_Android", "Rewarded_Android"},
        {platform::DeviceKind::IPhone, "ridgeline-ios", "Interstitial_iOS", "Rewarded_iOS"},
    };
    for (const Case& c : cases) {
        // Set before StartAds, because the controller picks its ids while it starts.
        platform::setDeviceKind(c.device);
        // The fake's record lives in the fixture and outlasts the engine, so the previous case's
        // init call would otherwise still be entry 0.
        a->calls.clear();
        StartAds();
        EXPECT_EQ(ads()._gameId, c.gameId);
        EXPECT_EQ(ads()._adUnitId_Inter, c.inter);
        EXPECT_EQ(ads()._adUnitId_RW, c.rewarded);
        std::string expected = "init:";
        expected += c.gameId;
        expected += ":test";
        EXPECT_EQ(a->calls.at(0), expected);
        // Ends this case's controller, so the next device kind meets a new one.
        engine_.reset();
    }
}

TEST_F(AdsControlTest, InitialisationLoadsBothPlacementsAndFailuresAreOneLine) {
    StartAds();
    // Capturing begins after the start, so the expected lines hold only what the callbacks below
    // cause.
    platform::CaptureLog log(engine().log());
    a->initListener->OnInitializationComplete();
    EXPECT_EQ(a->calls, (std::vector<std::string>{"init:ridgeline-android:test", "load:Interstitial_Android",
                                                  "load:Rewarded_Android"}));
    a->loadListener->OnAdFailedToLoad("Rewarded_Android", platform::ads::LoadError::NO_FILL, "nothing to show");
    // No ad was shown in this test, so the show listener is set by hand to deliver the failure.
    a->showListener = &ads();
    a->showListener->OnShowFailure("Rewarded_Android", platform::ads::ShowError::NOT_READY, "not loaded");
    a->initListener->OnInitializationFailed(platform::ads::InitializationError::INVALID_ARGUMENT, "bad id");
    // The comparison is exact: the interstitial load logs a line, while the rewarded one is
    // requested without any.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "Network A initialization complete.",
                               "Loading Ad: Interstitial_Android",
                               "Error loading Ad Unit: Rewarded_Android - NO_FILL - nothing to show",
                               "Error showing Ad Unit Rewarded_Android: NOT_READY - not loaded",
                               "Network A initialization failed: INVALID_ARGUMENT - bad id",
                           }));
    // One init and two loads; none of the three failures adds a call.
    EXPECT_EQ(a->calls.size(), 3u) << "nothing is retried";
}

TEST_F(AdsControlTest, WithoutANetworkBAdTheRewardedVideoComesFromNetworkA) {
    struct Case {
        RT type;
        ShowCompletionState ending;
        const char* bonusRequested;  // the native entry the reward calls, or null
        bool reloads;
    };
    // Bonus and reload are separate outcomes. A completed video reloads the placement even for
    // NONE, which earns nothing, while a skipped or unknown ending does neither.
    const Case cases[] = {
        {RT::X5, ShowCompletionState::COMPLETED, "bonus:x5,request", true},
        {RT::CONTINUE, ShowCompletionState::COMPLETED, "bonus:continue,request", true},
        {RT::HAT, ShowCompletionState::COMPLETED, "bonus:hat,request", true},
        {RT::SHIELD, ShowCompletionState::COMPLETED, "bonus:shield,request", true},
        {RT::X5, ShowCompletionState::SKIPPED, nullptr, false},
        {RT::X5, ShowCompletionState::UNKNOWN, nullptr, false},
        {RT::NONE, ShowCompletionState::COMPLETED, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AdsControl::RewardName(c.type)));
        StartAds();
        InitialiseA();
        a->calls.clear();
        events.clear();
        // Network B is never initialised in this test, so it has no loaded ad and the request goes
        // to network A.
        ads().ShowRWMediation(c.type);
        EXPECT_EQ(a->calls, std::vector<std::string>{"show:Rewarded_Android"});
        a->showListener->OnShowComplete("Rewarded_Android", c.ending);
        int bonusRequests = 0;
        // Counts bonus requests of every kind, so a wrong or second bonus fails here; the check
        // for the exact name follows.
        for (const auto& e : events) bonusRequests += e.rfind("bonus:", 0) == 0 && e.ends_with(",request");
        EXPECT_EQ(bonusRequests, c.bonusRequested ? 1 : 0);
        if (c.bonusRequested) {
            EXPECT_EQ(Count(c.bonusRequested), 1);
        }
        EXPECT_EQ(Count("sdk:request,showVideo") + Count("sdk:answer,showVideo,ERROR"), 0)
            << "off Android the native entry answers at once without a request";
        // One show, plus one load when the placement is requested again.
        EXPECT_EQ(a->calls.size(), c.reloads ? 2u : 1u);
        if (c.reloads) {
            EXPECT_EQ(a->calls.back(), "load:Rewarded_Android");
        }
        engine_.reset();
    }
}

TEST_F(AdsControlTest, AnInterstitialCompletionOfNetworkADoesNothing) {
    StartAds();
    InitialiseA();
    a->calls.clear();
    ads().ShowInterstitalMediation();
    EXPECT_EQ(a->calls, std::vector<std::string>{"show:Interstitial_Android"});
    events.clear();
    // The same ending that earns a bonus on the rewarded placement, so only the placement's id
    // makes the difference.
    a->showListener->OnShowComplete("Interstitial_Android", ShowCompletionState::COMPLETED);
    EXPECT_EQ(Count("ad:A,reward"), 0);
    EXPECT_EQ(a->calls.size(), 1u) << "the interstitial placement is not loaded again";
}

TEST_F(AdsControlTest, ALoadedNetworkBAdIsShownFirstAndItsCloseRequestsANewOne) {
    StartAds();
    InitialiseA();
    ASSERT_TRUE(b->initDone) << "network B is started with the controller";
    b->initialise();
    ASSERT_EQ(b->count(AdKind::Banner), 1);
    ASSERT_EQ(b->count(AdKind::Interstitial), 1);
    ASSERT_EQ(b->count(AdKind::Rewarded), 1);
    EXPECT_EQ(b->calls, (std::vector<std::string>{"load:banner-android:ridgeline-game",
                                                  "load:interstitial-android:ridgeline-game",
                                                  "load:rewarded-android:ridgeline-game"}));
    // Kept so that the ad made after the close can be told apart from this one.
    auto rewarded = b->last(AdKind::Rewarded);

    // Not loaded yet: network A serves.
    a->calls.clear();
    // Asks for SHIELD first and HAT later, so the currentType check below cannot pass on a value
    // left from this call.
    ads().ShowRWMediation(RT::SHIELD);
    EXPECT_EQ(a->calls, std::vector<std::string>{"show:Rewarded_Android"});

    rewarded->setLoaded(true);
    a->calls.clear();
    b->calls.clear();
    events.clear();
    ads().ShowRWMediation(RT::HAT);
    EXPECT_EQ(ads().currentType, RT::HAT);
    EXPECT_EQ(b->calls, std::vector<std::string>{"show:rewarded-android"});
    EXPECT_TRUE(a->calls.empty());
    // The bonus follows the type given to ShowRWMediation, not the name in this reward, which is
    // just "reward". It is requested on earning, before the ad closes.
    rewarded->events.OnUserEarnedReward({"reward", 1});
    EXPECT_EQ(Count("bonus:hat,request"), 1);
    rewarded->events.OnAdClosed();
    // Closing makes a second ad object and loads that, instead of loading the first one again.
    EXPECT_EQ(b->count(AdKind::Rewarded), 2);
    EXPECT_NE(b->last(AdKind::Rewarded), rewarded);
    EXPECT_EQ(b->calls.back(), "load:rewarded-android:ridgeline-game");
}

}  // namespace
