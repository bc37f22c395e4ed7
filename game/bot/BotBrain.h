// BotBrain: the autoplay's decisions, one per frame, from what it sees (BotSenses) to what its
// finger does (BotMove). It knows nothing of the engine, so every rule can be tried on its own:
// tap the control that shows, lean out while enemies live, drag the crosshair onto the target,
// take cover when there is nothing to shoot at; and on the start menu, when the coins pay for a
// gun it does not own, go shopping first: the cheapest such gun, equipped (a full loadout gives up
// its cheapest gun for it); in cover it takes the dearest gun of the weapon bar in hand.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/flow/GameState.h"
#include "platform/math/Math.h"

namespace game {

// The controls the bot taps, as paths under the canvas root.
enum class BotControl { None, Play, CloseSupply, NextLevel, Replay, Continue, VideoClose };
const char* controlPath(BotControl control);  // "StartMenu/PlayButton" ...

// What the shop screen shows, read off its labels, highlights and buttons.
struct ShopSight {
    int coins = 0;                                   // the balance label
    int loadout = 0;                                 // the count before "/4"
    int selected = -1;                               // the offer whose highlight shows
    std::vector<std::optional<platform::Vec2>> offers;  // centre of each offer a finger can reach
    std::vector<std::string> icons;                  // the gun picture on each offer
    std::optional<platform::Vec2> buyAt;             // the buy button, when it shows
    int price = 0;                                   // the price on it
    std::optional<platform::Vec2> equipAt;           // the equip button, when it shows
    std::string equipLabel;                          // its label's text key: the same in every language
    bool tip = false;                                // the not-enough-coins tip shows
    std::optional<platform::Vec2> backAt;            // the back control
};

// One item of the weapon bar a finger can reach.
struct BarItem {
    platform::Vec2 at{0.f};  // its centre
    std::string icon;        // the gun picture on it
    bool selected = false;   // its highlight shows
};

struct BotSenses {
    double now = 0;                       // simulated seconds
    std::optional<GAME_STATE> state;      // empty while no level is loaded
    BotControl control = BotControl::None;  // a control that shows and can be tapped now
    platform::Vec2 controlAt{0.f};        // its centre, pixels
    int liveEnemies = 0;                  // enemies of the current wave still alive
    // The chosen visible target: how far the view has to turn, degrees (right, up positive).
    std::optional<platform::Vec2> aimError;
    int targetId = 0;                     // changes whenever the chosen target does
    // Degrees the view turns for one pixel of drag in one frame (x: yaw, y: pitch).
    platform::Vec2 turnPerPixel{0.25f, 0.25f};
    platform::Vec2 pressAt{0.f};          // a free spot for the shooting finger, clear of buttons
    platform::Vec2 screen{1080, 1920};    // screen size, pixels
    int sceneCount = 0;                   // level starts seen so far
    int hudCoins = 0;                     // the balance the HUD shows
    std::optional<platform::Vec2> shopControlAt;  // the start menu's shop control, when reachable
    std::optional<ShopSight> shop;        // the shop screen, when it shows
    std::vector<BarItem> weaponBar;       // while fighting on foot
    float health = 1;                     // the HUD's health bar, 0 to 1
    bool jeep = false;                    // at the jeep's gun, where there is no cover to duck into
};

struct BotMove {
    enum Kind { None, Tap, Press, Drag, Release } kind = None;
    platform::Vec2 at{0.f};  // tap and press: the point
    platform::Vec2 by{0.f};  // drag: the finger's movement, pixels, y down
};

struct BotSettings {
    double reactionSeconds = 0.3;  // a control must show this long before it is tapped
    double coverPauseSeconds = 0.4;  // rest in cover before leaning out again
    double lookGraceSeconds = 0.8;   // leaned out with nothing to shoot at: back to cover after this
    float maxDragPixels = 1.0f;      // a drag of a pixel a frame already turns at full speed
    float edgeMargin = 40.0f;        // the finger keeps this far from the screen's edges
    bool takeContinue = false;       // on the lose screen, buy a continue once per level (a native SDK answers)
    // How long a continue may take before the bot replays instead: wall seconds, as the native
    // SDK answers on the clock, not in the game's time.
    double continueWaitSeconds = 10;
    // How a person aims; the defaults are the sharp bot, which closes on a target at once.
    double aimReactionSeconds = 0;   // a new target is looked at this long before the finger moves
    double targetPauseSeconds = 0;   // and, after the last target, this much longer
    double pauseSpreadSeconds = 0;   // and up to this much more again, drawn for each target
    float dragGain = 1;              // the share of the turn left that one frame's drag asks for
    float overshootShare = 0;        // a drag to a new target runs past it by up to this share of the turn
    float aimSpreadDegrees = 0;      // spread of the point aimed at around the target's
    double aimRedrawSeconds = 0.6;   // how often that point is drawn again while aiming
    float otherTargetChance = 0;     // how often a new target is the second nearest, not the nearest
    double flinchSeconds = 0;        // hit while leaning out on foot: back into cover for about this long
    std::uint64_t seed = 0;          // of the draws above

    // A person's hand: reaction about 250 ms, a pause between targets that varies, drags at a
    // finger's pace that overshoot, an aim that wanders and a target that is not always the
    // nearest, all drawn from `seed`.
    static BotSettings human(std::uint64_t seed);
};

class BotBrain {
public:
    explicit BotBrain(BotSettings settings = {}) : settings_(settings), draws_(settings.seed) {}

    BotMove decide(const BotSenses& senses);

    bool fingerDown() const { return fingerDown_; }
    // Offers that were seen owned, by position.
    std::vector<int> ownedOffers() const;
    platform::Vec2 fingerAt() const { return finger_; }
    const BotSettings& settings() const { return settings_; }
    // A draw for the eyes: whether this new target is passed over for the next nearest.
    bool picksAnotherTarget();

private:
    struct Offer {
        bool seen = false;
        bool owned = false;
        bool equipped = false;  // in the loadout, as the equip button's label said
        int price = 0;
        std::string icon;
    };
    enum class ShopStep { Look, Buy, Equip, Drop, Leave };

    BotMove tapControl(const BotSenses& s);
    // A tap at `at` once the screen has been still for the reaction time; `what` names the
    // target, so a new one starts its own wait.
    BotMove tapAfterReaction(int what, platform::Vec2 at, double now);
    bool wantsShop(int coins) const;
    // The cheapest offer not owned that `coins` pay for, or -1.
    int cheapestAffordable(int coins) const;
    // The cheapest bought gun of the loadout, or -1 (the free starting gun stays).
    int cheapestEquipped() const;
    // What the gun on a weapon-bar item cost, by its picture; -1 when no offer showed it.
    int paidFor(const std::string& icon) const;
    // The bar item of the dearest gun when another one is in the hand, or -1.
    int betterGunItem(const BotSenses& s) const;
    BotMove shop(const BotSenses& s);
    void learn(const ShopSight& shop);
    BotMove fight(const BotSenses& s);
    BotMove aim(const BotSenses& s);
    BotMove release(double now);
    bool inside(platform::Vec2 p, platform::Vec2 screen) const;

    BotSettings settings_;
    bool fingerDown_ = false;
    platform::Vec2 finger_{0.f};
    double releasedAt_ = -1e9;     // when the finger last came up from a hold
    float health_ = 1;             // the health bar as last seen
    double flinchUntil_ = -1e9;    // in cover after a hit until then
    double lastTargetAt_ = 0;      // when the hold last had a target

    int aimTarget_ = 0;            // the target the aim below is for
    double aimFrom_ = 0;           // when the finger may start moving toward it
    bool overshootDrawn_ = false;  // the run past this target has been drawn
    platform::Vec2 overshoot_{0.f};  // degrees past the target the drag runs to first
    double drawnAt_ = -1e9;        // when the aim offset was drawn
    platform::Vec2 aimOffset_{0.f};  // degrees off the target's point, right and up
    bool hadTarget_ = false;       // a target was aimed at since the finger went down
    std::mt19937_64 draws_;

    int seenTarget_ = -1;          // what the waiting tap is for
    double targetSince_ = 0;
    int scene_ = -1;               // the level start the shopping below belongs to
    bool shopped_ = false;         // this level start's visit is over
    ShopStep step_ = ShopStep::Look;
    int pick_ = -1;                // the offer to buy on this visit
    int drop_ = -1;                // the offer taken out of a full loadout for it
    int shopTaps_ = 0;             // taps in the shop on this visit
    int barTaps_ = 0;              // weapon-bar taps since this level start
    std::vector<Offer> offers_;    // what the bot remembers of the shop's offers
};

}  // namespace game
