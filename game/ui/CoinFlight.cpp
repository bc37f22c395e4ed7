// The win's coin flight: where each coin is, when it lands, and what the counter shows.
#include "game/ui/CoinFlight.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace game {

void CoinFlight::Play(long long before, long long after) {
    before_ = before;
    after_ = after;
    elapsed_ = 0;
    landed_ = 0;
    playing_ = true;
    startFrame_ = engine().time().frameCount;
    object().setActive(true);
    Layout();  // the coins at the start and the counter at the old balance from this frame on
}

long long CoinFlight::shownBalance() const {
    const int n = std::max<int>(1, static_cast<int>(coins.size()));
    return before_ + (after_ - before_) * std::min(landed_, n) / n;
}

float CoinFlight::DepartureOf(int k) const {
    const int n = static_cast<int>(coins.size());
    if (n <= 1) return 0;
    const float spread = std::max(0.0f, seconds - flightSeconds);
    return spread * static_cast<float>(k) / static_cast<float>(n - 1);
}

void CoinFlight::Place(platform::UiRect& coin, platform::Vec2 at, bool visible) const {
    coin.anchorMin = coin.anchorMax = {0, 0};
    coin.pivot = {0.5f, 0.5f};
    coin.offset = at;
    if (platform::Image* image = coin.object().getComponent<platform::Image>()) image->color.a = visible ? 1.0f : 0.0f;
}

platform::Vec2 CoinFlight::CentreOf(const platform::Ref<platform::SceneObject>& o) const {
    const platform::UiRect* own = object().getComponent<platform::UiRect>();
    const platform::UiRect* rect = o ? o->getComponent<platform::UiRect>() : nullptr;
    if (!own || !rect) return {0, 0};
    const platform::Canvas* canvas = own->canvas();
    const float scale = canvas && canvas->scale() > 0 ? canvas->scale() : 1.0f;
    const platform::ScreenRect area = own->screenRect();
    const platform::Vec2 centre = rect->screenRect().center();
    return {(centre.x - area.x) / scale, (centre.y - area.y) / scale};
}

void CoinFlight::ShowCounter() {
    if (counter) counter->text = std::to_string(shownBalance());
}

// Time runs from the frame after the start.
void CoinFlight::onUpdate() {
    if (!playing_ || engine().time().frameCount == startFrame_) return;
    elapsed_ += engine().time().dt;
    Layout();
}

void CoinFlight::Layout() {
    const platform::Vec2 start = CentreOf(from);
    const platform::Vec2 end = to ? CentreOf(to) : start;
    const int n = static_cast<int>(coins.size());
    int landed = 0;
    for (int k = 0; k < n; ++k) {
        platform::UiRect* coin = coins[k].get();
        const float t = (elapsed_ - DepartureOf(k)) / std::max(flightSeconds, 1e-3f);
        if (t >= 1) ++landed;
        if (!coin) continue;
        // Each coin leaves the reward in its turn and swings out to the left and up (every one
        // a little differently) before it drops onto the counter, quicker as it falls; waiting
        // and landed coins are not seen.
        if (t <= 0 || t >= 1) {
            Place(*coin, t <= 0 ? start : end, false);
            continue;
        }
        const float fan = static_cast<float>(k) - 0.5f * static_cast<float>(n - 1);
        const float e = t * (0.6f + 0.4f * t);
        const platform::Vec2 bend{std::min(start.x, end.x) - 300 - 30 * fan, std::min(start.y, end.y) - 80 + 25 * fan};
        const platform::Vec2 a = start + (bend - start) * e, b = bend + (end - bend) * e;
        Place(*coin, a + (b - a) * e, true);
    }
    const int newlyLanded = landed - landed_;
    landed_ = landed;
    if (newlyLanded > 0 && landSound) landSound->play();
    ShowCounter();
    if (landed_ >= n) {
        playing_ = false;
        object().setActive(false);
    }
}

void CoinFlight::describe(platform::Fields<CoinFlight>& f) {
    f.field("from", &CoinFlight::from);
    f.field("to", &CoinFlight::to);
    f.field("counter", &CoinFlight::counter);
    f.field("coins", &CoinFlight::coins);
    f.field("landSound", &CoinFlight::landSound);
    f.field("seconds", &CoinFlight::seconds);
    f.field("flightSeconds", &CoinFlight::flightSeconds);
}

RIDGELINE_COMPONENT(CoinFlight)

}  // namespace game
