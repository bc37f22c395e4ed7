// Coins flying to the counter on a win: a handful of coin images leave the reward label one after
// another and land on the balance, which counts up by a share of the reward as each one lands.
// Display only: the balance is stored by the win routine before the flight starts. The flight's
// object shows while it lasts and hides when the last coin has landed; a new Play starts over.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Math.h"
#include "platform/ui/Label.h"

namespace platform {
class AudioSource;
class UiRect;
}  // namespace platform

namespace game {

class CoinFlight : public platform::Component {
public:
    platform::Ref<platform::SceneObject> from;      // where the coins start (the reward label)
    platform::Ref<platform::SceneObject> to;        // where they land (the balance's label)
    platform::Ref<platform::Label> counter;         // counts up as they land
    std::vector<platform::Ref<platform::UiRect>> coins;  // the coin images, below this object
    platform::Ref<platform::AudioSource> landSound;  // played as each coin lands
    float seconds = 1.0f;        // from the first coin's start to the last one's landing
    float flightSeconds = 0.5f;  // each coin's own flight

    // Starts the flight (again) from a shown balance of `before` up to `after`.
    void Play(long long before, long long after);
    bool playing() const { return playing_; }
    // The balance the counter shows now.
    long long shownBalance() const;

    void onUpdate() override;

    static void describe(platform::Fields<CoinFlight>& f);

private:
    // Seconds after the flight's start at which coin k leaves.
    float DepartureOf(int k) const;
    // Where coins are placed: reference pixels from this object's top-left corner, to which
    // they are pinned.
    platform::Vec2 CentreOf(const platform::Ref<platform::SceneObject>& o) const;
    void Place(platform::UiRect& coin, platform::Vec2 at, bool visible) const;
    void ShowCounter();
    // Places the coins for the time elapsed, lands those due and ends the flight after the last.
    void Layout();

    bool playing_ = false;
    float elapsed_ = 0;
    std::int64_t startFrame_ = -1;
    int landed_ = 0;
    long long before_ = 0, after_ = 0;
};

}  // namespace game
