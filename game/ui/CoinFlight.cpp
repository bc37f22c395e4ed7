// The win's coin flight: where each coin is, when it lands, and what the counter shows.
#include "game/ui/CoinFlight.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace game {

namespace {

platform::Vec2 CentreOf(const platform::Ref<platform::SceneObject>& o, platform::Vec2 fallback) {
    const platform::UiRect* rect = o ? o->getComponent<platform::UiRect>() : nullptr;
    return rect ? rect->screenRect().center() : fallback;
}

float EaseInOut(float t) { return t * t * (3 - 2 * t); }

}  // namespace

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

void CoinFlight::Place(platform::UiRect& coin, platform::Vec2 screenPoint, bool visible) const {
    // The coins are pinned to the top-left corner of this object's rect, in reference pixels.
    const platform::UiRect* own = object().getComponent<platform::UiRect>();
    const platform::Canvas* canvas = coin.canvas();
    const float scale = canvas && canvas->scale() > 0 ? canvas->scale() : 1.0f;
    const platform::ScreenRect area = own ? own->screenRect() : platform::ScreenRect{};
    coin.anchorMin = coin.anchorMax = {0, 0};
    coin.pivot = {0.5f, 0.5f};
    coin.offset = {(screenPoint.x - area.x) / scale, (screenPoint.y - area.y) / scale};
    if (platform::Image* image = coin.object().getComponent<platform::Image>()) image->color.a = visible ? 1.0f : 0.0f;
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
    const platform::Vec2 start = CentreOf(from, {0, 0});
    const platform::Vec2 end = CentreOf(to, start);
    const int n = static_cast<int>(coins.size());
    int landed = 0;
    for (int k = 0; k < n; ++k) {
        platform::UiRect* coin = coins[k].get();
        const float t = (elapsed_ - DepartureOf(k)) / std::max(flightSeconds, 1e-3f);
        if (t >= 1) ++landed;
        if (!coin) continue;
        // Waiting coins sit fanned out round the reward; flying ones arc up and over to the counter.
        const float fan = static_cast<float>(k) - 0.5f * static_cast<float>(n - 1);
        const platform::Vec2 rest{start.x + 14 * fan, start.y - 6 * (k % 2)};
        if (t <= 0) {
            Place(*coin, rest, true);
        } else if (t < 1) {
            const float e = EaseInOut(t);
            const platform::Vec2 bend{0.5f * (rest.x + end.x) + 60 * fan, std::min(rest.y, end.y) - 220};
            const platform::Vec2 a = rest + (bend - rest) * e, b = bend + (end - bend) * e;
            Place(*coin, a + (b - a) * e, true);
        } else {
            Place(*coin, end, false);
        }
    }
    const int newlyLanded = landed - landed_;
    landed_ = landed;
    if (newlyLanded > 0 && landSound) landSound->play();
    ShowCounter();
    if (landed_ >= n) {
        playing_ = false;
        if (counter) counter->text = std::to_string(after_);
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
