/*
 * Mirrors the state of the simulated networks onto the overlay's panels and labels. Refresh runs
 * at start and in each late update, and again right after Skip or Close so that an ended video
 * disappears without waiting for the next one. Each reference is tested before use, so a scene may
 * leave some unset.
 */
#include "platform/ads/AdOverlay.h"

#include <cmath>

#include "platform/ads/SimulatedAds.h"
#include "platform/core/Engine.h"

namespace platform::ads {

void AdOverlay::Skip() {
    if (auto* ads = engine().findService<SimulatedAds>()) ads->Skip();
    Refresh();
}

void AdOverlay::Close() {
    if (auto* ads = engine().findService<SimulatedAds>()) ads->Close();
    Refresh();
}

void AdOverlay::Refresh() {
    const SimulatedAds* ads = engine().findService<SimulatedAds>();
    // Points into the service's optional, so it holds only while that video is playing; it is
    // fetched afresh on each call.
    const auto* video = ads && ads->playing() ? &*ads->playing() : nullptr;
    if (videoPanel) videoPanel->setActive(video != nullptr);
    if (video) {
        if (videoInfo) {
            std::string text = "模拟广告视频 SIMULATED VIDEO AD\n";
            text += video->rewarded ? "激励视频 rewarded" : "视频 video";
            text += " · network " + video->network + " · " + video->unit;
            if (video->testMode) text += " · TEST MODE";
            videoInfo->text = text;
        }
        // Rounding up keeps the count at 1 until the time is really over: 4.2 seconds left shows
        // 5, and at 0 the label empties and close replaces skip.
        const int left = static_cast<int>(std::ceil(video->remaining()));
        if (countdown) countdown->text = left > 0 ? std::to_string(left) : "";
        if (skipButton) skipButton->setActive(left > 0);
        if (closeButton) closeButton->setActive(left <= 0);
    }
    const auto shownBanner = ads ? ads->bannerShown() : std::nullopt;
    if (banner) banner->setActive(shownBanner.has_value());
    if (shownBanner && bannerInfo) bannerInfo->text = "模拟横幅广告 SIMULATED BANNER · network B · " + *shownBanner;
}

void AdOverlay::describe(Fields<AdOverlay>& f) {
    f.field("videoPanel", &AdOverlay::videoPanel);
    f.field("videoInfo", &AdOverlay::videoInfo);
    f.field("countdown", &AdOverlay::countdown);
    f.field("skipButton", &AdOverlay::skipButton);
    f.field("closeButton", &AdOverlay::closeButton);
    f.field("banner", &AdOverlay::banner);
    f.field("bannerInfo", &AdOverlay::bannerInfo);
    f.op("Skip", &AdOverlay::Skip);
    f.op("Close", &AdOverlay::Close);
}

RIDGELINE_COMPONENT(AdOverlay)

}  // namespace platform::ads
