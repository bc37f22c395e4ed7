// Our simulated networks behind the ad controller, headless: loads fill or fail by the settings,
// a shown video plays on the overlay with its countdown and ends by itself as the settings say,
// and only a watched video reaches the bonus.
#include <gtest/gtest.h>

#include "game/ads_fixture.h"
#include "platform/ads/SimulatedAds.h"

namespace {

using adstest::AdsGame;
using RT = game::AdsControl::REWARD_TYPE;
using platform::ads::SimulatedAds;
using platform::ads::VideoEnding;

// Runs the controller against the simulated networks, reached as an engine service. Overlay looks
// objects up below AdsControl and throws when one is missing, so a wrong path fails with its name
// instead of a null dereference.
class SimulatedNetworks : public AdsGame {
protected:
    SimulatedAds& sim() { return engine().service<SimulatedAds>(); }
    platform::SceneObject& Overlay(const std::string& path) {
        platform::SceneObject* o = engine().scene().findByPath("AdsControl/" + path);
        if (!o) throw std::runtime_error("no AdsControl/" + path);
        return *o;
    }
};

// Each case runs in a new engine: let the ads load, ask for a video, check the overlay while it
// plays, then let it end and look for the bonus.
TEST_F(SimulatedNetworks, AVideoPlaysOnTheOverlayAndEndsAsTheSettingsSay) {
    struct Case {
        bool fillA, fillB;
        VideoEnding ending;
        const char* network;   // the one that shows the video, or null
        bool bonusRequested;   // the native entry of the bonus was called
    };
    // With both networks filled B shows the video, and A gets its turn when B has none. Complete
    // is the one ending that grants the bonus, and with no fill at all nothing plays.
    const Case cases[] = {
        {true, true, VideoEnding::Complete, "B", true},  {true, false, VideoEnding::Complete, "A", true},
        {true, true, VideoEnding::Skip, "B", false},     {true, false, VideoEnding::Skip, "A", false},
        {true, true, VideoEnding::Fail, "B", false},     {true, false, VideoEnding::Fail, "A", false},
        {false, false, VideoEnding::Complete, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.network ? c.network : "none") + " ending " + std::to_string(static_cast<int>(c.ending)));
        StartAds(false);
        // The settings belong to the engine just started, so they are set again for each case,
        // before the second in which the ads load.
        sim().settings.fillA = c.fillA;
        sim().settings.fillB = c.fillB;
        sim().settings.ending = c.ending;
        sim().settings.videoSeconds = 2;
        engine().runFor(1);  // initialised and loaded
        events.clear();
        ads().ShowRWMediation(RT::CONTINUE);
        engine().runFrames(2);
        ASSERT_EQ(sim().playing().has_value(), c.network != nullptr);
        EXPECT_EQ(Overlay("AdVideo").activeInHierarchy(), c.network != nullptr);
        if (c.network) {
            EXPECT_EQ(sim().playing()->network, c.network);
            EXPECT_NE(Overlay("AdVideo/Info").getComponent<platform::Label>()->text.find("SIMULATED"), std::string::npos);
            // Two frames take too little time to move the countdown, so it still shows the full
            // two seconds.
            EXPECT_EQ(Overlay("AdVideo/Screen/Countdown").getComponent<platform::Label>()->text, "2");
            EXPECT_TRUE(Overlay("AdVideo/SkipButton").activeInHierarchy());
        }
        // Slightly longer than the two-second video, so it has ended by itself, with no call to
        // Close or Skip.
        engine().runFor(2.1);
        EXPECT_FALSE(sim().playing().has_value());
        EXPECT_FALSE(Overlay("AdVideo").activeInHierarchy());
        EXPECT_EQ(Count("bonus:continue,request"), c.bonusRequested ? 1 : 0);
        engine_.reset();
    }
}

// With unattended off the video no longer ends by itself. The test closes one video and skips
// another, and only the closed one may grant its bonus.
TEST_F(SimulatedNetworks, WithAPlayerAtTheControlsSkipGrantsNothingAndCloseWaitsForTheCountdown) {
    StartAds(false);
    sim().settings.unattended = false;
    sim().settings.videoSeconds = 1;
    engine().runFor(1);
    ads().ShowRWMediation(RT::HAT);
    engine().runFrames(2);
    ASSERT_TRUE(sim().playing());
    // Just two frames into a one-second video, so this call must have no effect.
    sim().Close();
    EXPECT_TRUE(sim().playing()) << "close comes only after the countdown";
    // Three seconds are well past the one-second countdown; the video is still open because nobody
    // has closed it. By now the close button has taken the place of the skip button.
    engine().runFor(3);
    EXPECT_TRUE(sim().playing()) << "the video waits for the player";
    EXPECT_TRUE(Overlay("AdVideo/CloseButton").activeInHierarchy());
    EXPECT_FALSE(Overlay("AdVideo/SkipButton").activeInHierarchy());
    // Cleared right before the close, so the single bonus counted next must come from closing and
    // not from the end of the countdown.
    events.clear();
    sim().Close();
    EXPECT_EQ(Count("bonus:hat,request"), 1);

    engine().runFor(1);  // network B's next rewarded ad loads
    ads().ShowRWMediation(RT::SHIELD);
    engine().runFrames(2);
    ASSERT_TRUE(sim().playing());
    events.clear();
    // Skipping during the countdown ends the video at once, without a bonus.
    sim().Skip();
    EXPECT_FALSE(sim().playing());
    EXPECT_EQ(Count("bonus:shield,request"), 0);
}

TEST_F(SimulatedNetworks, ALoadedBannerShowsAtTheBottomUntilHidden) {
    StartAds(false);
    engine().runFor(1);
    // The test has not asked for a banner at this point: loading it is enough to show it.
    EXPECT_TRUE(Overlay("AdBanner").activeInHierarchy());
    EXPECT_NE(Overlay("AdBanner/Info").getComponent<platform::Label>()->text.find("banner-android"), std::string::npos);
    ads().HideBannerAd();
    engine().runFrames(1);
    EXPECT_FALSE(Overlay("AdBanner").activeInHierarchy());
    // Showing it again takes one frame and not another second of loading.
    ads().ShowBannerAd();
    engine().runFrames(1);
    EXPECT_TRUE(Overlay("AdBanner").activeInHierarchy());
}

}  // namespace
