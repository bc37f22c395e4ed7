// The autoplay's per-frame decisions.
#include "game/bot/BotBrain.h"

#include <algorithm>
#include <cmath>

#include "game/flow/Loadout.h"
#include "game/ui/TextKeys.h"

namespace game {

using platform::Vec2;

namespace {

// What a waiting tap is for: the controls by their own number, then the shop's.
constexpr int kShopControl = 10;
constexpr int kShopOffer = 20;  // + the offer's position
constexpr int kShopBuy = 40;
constexpr int kShopEquip = 41;
constexpr int kShopBack = 42;
constexpr int kBarItem = 50;  // + the item's position
// Weapon-bar taps per level start: one per supply close is the rule, and taps that do not take
// must not keep the bot in cover for ever.
constexpr int kMostBarTaps = 12;
constexpr std::string_view kEquipLabel = TextKeys::ShopEquip;  // the equip button of an owned gun not in the loadout
constexpr std::string_view kEquippedLabel = TextKeys::ShopEquipped;  // and of one in it
// The overshoot is over once the crosshair is this close to the point past the target; a finger
// runs past by a few degrees at most, however far the sweep.
constexpr float kOvershootReachedDegrees = 0.5f;
constexpr float kMostOvershootDegrees = 4.f;

}  // namespace

const char* controlPath(BotControl control) {
    switch (control) {
        case BotControl::Play: return "StartMenu/PlayButton";
        case BotControl::CloseSupply: return "GameMenu/SupplyPanel/CloseButton";
        case BotControl::NextLevel: return "GameWin/NextButton";
        case BotControl::Replay: return "GameLose/ReplayButton";
        case BotControl::Continue: return "GameLose/ContinueButton";
        case BotControl::VideoClose: return "/AdsControl/AdVideo/CloseButton";
        case BotControl::None: break;
    }
    return "";
}

BotMove BotBrain::decide(const BotSenses& s) {
    if (s.sceneCount != scene_) {
        scene_ = s.sceneCount;
        shopped_ = false;
        step_ = ShopStep::Look;
        pick_ = -1;
        shopTaps_ = 0;
        barTaps_ = 0;
    }
    if (s.shop) return shop(s);
    if (s.control == BotControl::Play && s.shopControlAt && !shopped_ && wantsShop(s.hudCoins))
        return tapAfterReaction(kShopControl, *s.shopControlAt, s.now);
    if (s.control != BotControl::None) return tapControl(s);
    if (s.state && (*s.state == GAME_STATE::COVER || *s.state == GAME_STATE::SHOOTING)) {
        // In cover, the dearest gun goes into the hand before leaning out.
        if (const int k = fingerDown_ || barTaps_ >= kMostBarTaps ? -1 : betterGunItem(s); k >= 0) {
            BotMove m = tapAfterReaction(kBarItem + k, s.weaponBar[static_cast<std::size_t>(k)].at, s.now);
            if (m.kind == BotMove::Tap) ++barTaps_;
            return m;
        }
        seenTarget_ = -1;
        return fight(s);
    }
    seenTarget_ = -1;
    // Walking, waiting for a screen, won or lost: the finger rests.
    return fingerDown_ ? release(s.now) : BotMove{};
}

BotMove BotBrain::tapControl(const BotSenses& s) { return tapAfterReaction(static_cast<int>(s.control), s.controlAt, s.now); }

BotMove BotBrain::tapAfterReaction(int what, Vec2 at, double now) {
    if (what != seenTarget_) {
        seenTarget_ = what;
        targetSince_ = now;
    }
    if (fingerDown_) return release(now);
    if (now - targetSince_ + 1e-9 < settings_.reactionSeconds) return {};
    // A tap that does not take (the control slid away, say) is tried again after another pause.
    targetSince_ = now;
    return {BotMove::Tap, at, {0, 0}};
}

// Never seen the shop, an offer not looked at yet, or one the coins now pay for.
bool BotBrain::wantsShop(int coins) const {
    if (offers_.empty()) return true;
    return std::any_of(offers_.begin(), offers_.end(), [](const Offer& o) { return !o.seen; }) ||
           cheapestAffordable(coins) >= 0;
}

int BotBrain::cheapestAffordable(int coins) const {
    int best = -1;
    for (std::size_t i = 0; i < offers_.size(); ++i) {
        const Offer& o = offers_[i];
        if (!o.seen || o.owned || o.price > coins) continue;
        if (best < 0 || o.price < offers_[static_cast<std::size_t>(best)].price) best = static_cast<int>(i);
    }
    return best;
}

int BotBrain::cheapestEquipped() const {
    int best = -1;
    for (std::size_t i = 0; i < offers_.size(); ++i) {
        const Offer& o = offers_[i];
        if (!o.owned || !o.equipped || o.price <= 0) continue;
        if (best < 0 || o.price < offers_[static_cast<std::size_t>(best)].price) best = static_cast<int>(i);
    }
    return best;
}

int BotBrain::paidFor(const std::string& icon) const {
    for (const Offer& o : offers_)
        if (o.seen && o.owned && !icon.empty() && o.icon == icon) return o.price;
    return -1;
}

int BotBrain::betterGunItem(const BotSenses& s) const {
    int best = -1, bestPrice = -1, inHand = -1;
    for (std::size_t k = 0; k < s.weaponBar.size(); ++k) {
        const int price = paidFor(s.weaponBar[k].icon);
        if (s.weaponBar[k].selected) inHand = price;
        if (price > bestPrice) {
            best = static_cast<int>(k);
            bestPrice = price;
        }
    }
    return best >= 0 && bestPrice > inHand && !s.weaponBar[static_cast<std::size_t>(best)].selected ? best : -1;
}

std::vector<int> BotBrain::ownedOffers() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < offers_.size(); ++i)
        if (offers_[i].owned) out.push_back(static_cast<int>(i));
    return out;
}

// The selected offer tells whether it is owned (the equip button shows) and, if not, its price.
void BotBrain::learn(const ShopSight& v) {
    if (offers_.size() < v.offers.size()) offers_.resize(v.offers.size());
    if (v.selected < 0 || v.selected >= static_cast<int>(offers_.size())) return;
    Offer& o = offers_[static_cast<std::size_t>(v.selected)];
    o.seen = true;
    o.owned = v.equipAt.has_value();
    o.equipped = o.owned && v.equipLabel == kEquippedLabel;
    if (!o.owned && v.buyAt) o.price = v.price;
    if (static_cast<std::size_t>(v.selected) < v.icons.size()) o.icon = v.icons[static_cast<std::size_t>(v.selected)];
}

// One visit: look at every offer not seen yet, buy the cheapest one the balance pays for, equip
// it (taking the cheapest bought gun out of a full loadout for a dearer one), and go back.
BotMove BotBrain::shop(const BotSenses& s) {
    if (fingerDown_) return release(s.now);
    const ShopSight& v = *s.shop;
    learn(v);
    // A visit whose taps do not take ends rather than going on for ever.
    if (shopTaps_ > 2 * static_cast<int>(v.offers.size()) + 6) step_ = ShopStep::Leave;
    const auto tap = [&](int what, Vec2 at) {
        BotMove m = tapAfterReaction(what, at, s.now);
        if (m.kind == BotMove::Tap) ++shopTaps_;
        return m;
    };
    const auto offerAt = [&](int i) -> std::optional<Vec2> {
        return i >= 0 && i < static_cast<int>(v.offers.size()) ? v.offers[static_cast<std::size_t>(i)] : std::nullopt;
    };
    for (int changes = 0; changes < 4; ++changes) {
        switch (step_) {
            case ShopStep::Look:
                for (std::size_t i = 0; i < v.offers.size(); ++i)
                    if (!offers_[i].seen && v.offers[i]) return tap(kShopOffer + static_cast<int>(i), *v.offers[i]);
                pick_ = cheapestAffordable(v.coins);
                step_ = pick_ >= 0 ? ShopStep::Buy : ShopStep::Leave;
                break;
            case ShopStep::Buy:
                if (v.tip || !offerAt(pick_)) {
                    step_ = ShopStep::Leave;  // the coins fell short after all, or it went away
                } else if (v.selected != pick_) {
                    return tap(kShopOffer + pick_, *offerAt(pick_));
                } else if (offers_[static_cast<std::size_t>(pick_)].owned) {
                    step_ = ShopStep::Equip;
                } else if (v.buyAt) {
                    return tap(kShopBuy, *v.buyAt);
                } else {
                    step_ = ShopStep::Leave;
                }
                break;
            case ShopStep::Equip: {
                const Offer& o = offers_[static_cast<std::size_t>(pick_)];
                if (!offerAt(pick_) || o.equipped) {
                    step_ = ShopStep::Leave;
                } else if (v.loadout >= kLoadoutSize) {
                    drop_ = cheapestEquipped();
                    const bool worse = drop_ >= 0 && offers_[static_cast<std::size_t>(drop_)].price < o.price;
                    step_ = worse ? ShopStep::Drop : ShopStep::Leave;
                } else if (v.selected != pick_) {
                    return tap(kShopOffer + pick_, *offerAt(pick_));
                } else if (v.equipAt && v.equipLabel == kEquipLabel) {
                    return tap(kShopEquip, *v.equipAt);
                } else {
                    step_ = ShopStep::Leave;
                }
                break;
            }
            case ShopStep::Drop:
                if (!offerAt(drop_)) {
                    step_ = ShopStep::Leave;
                } else if (v.selected != drop_) {
                    return tap(kShopOffer + drop_, *offerAt(drop_));
                } else if (!offers_[static_cast<std::size_t>(drop_)].equipped) {
                    step_ = ShopStep::Equip;  // taken out: there is room now
                } else if (v.equipAt && v.equipLabel == kEquippedLabel) {
                    return tap(kShopEquip, *v.equipAt);
                } else {
                    step_ = ShopStep::Leave;
                }
                break;
            case ShopStep::Leave:
                shopped_ = true;
                if (v.backAt) return tap(kShopBack, *v.backAt);
                return {};
        }
    }
    return {};
}

BotMove BotBrain::fight(const BotSenses& s) {
    // A person hit while leaning out ducks and lets the burst pass.
    const bool hit = s.health < health_ - 1e-4f;
    health_ = s.health;
    if (hit && !s.jeep && settings_.flinchSeconds > 0) {
        flinchUntil_ = s.now + settings_.flinchSeconds * std::uniform_real_distribution<double>(0.7, 1.3)(draws_);
        if (fingerDown_) return release(s.now);
    }
    if (!fingerDown_) {
        if (s.liveEnemies <= 0) return {};
        if (s.now < flinchUntil_) return {};
        if (s.now - releasedAt_ + 1e-9 < settings_.coverPauseSeconds) return {};
        fingerDown_ = true;
        hadTarget_ = false;
        aimTarget_ = 0;
        finger_ = s.pressAt;
        lastTargetAt_ = s.now;
        return {BotMove::Press, s.pressAt, {0, 0}};
    }
    if (!s.aimError) {
        if (s.liveEnemies <= 0 || s.now - lastTargetAt_ + 1e-9 >= settings_.lookGraceSeconds) return release(s.now);
        return {};
    }
    lastTargetAt_ = s.now;
    return aim(s);
}

BotSettings BotSettings::human(std::uint64_t seed) {
    BotSettings h;
    h.reactionSeconds = 0.45;
    h.coverPauseSeconds = 0.7;
    h.aimReactionSeconds = 0.25;
    h.targetPauseSeconds = 0.35;
    h.pauseSpreadSeconds = 0.4;
    h.dragGain = 0.25f;
    h.overshootShare = 0.35f;
    h.aimSpreadDegrees = 1.0f;
    h.aimRedrawSeconds = 1.2;
    h.otherTargetChance = 0.25f;
    h.flinchSeconds = 0.6;
    h.seed = seed;
    return h;
}

bool BotBrain::picksAnotherTarget() {
    if (settings_.otherTargetChance <= 0) return false;
    return std::uniform_real_distribution<float>(0.f, 1.f)(draws_) < settings_.otherTargetChance;
}

BotMove BotBrain::aim(const BotSenses& s) {
    // A new target: look first, move the finger after the reaction time (and a pause when it
    // follows another one), toward a point drawn around the target's.
    if (s.targetId != aimTarget_) {
        aimTarget_ = s.targetId;
        double pause = hadTarget_ ? settings_.targetPauseSeconds : 0;
        if (hadTarget_ && settings_.pauseSpreadSeconds > 0)
            pause += std::uniform_real_distribution<double>(0, settings_.pauseSpreadSeconds)(draws_);
        aimFrom_ = s.now + settings_.aimReactionSeconds + pause;
        hadTarget_ = true;
        overshootDrawn_ = false;
        overshoot_ = {0, 0};
        drawnAt_ = -1e9;
    }
    if (s.now + 1e-9 < aimFrom_) return {};
    if (!overshootDrawn_) {
        // The first sweep toward a new target runs past it, then comes back.
        overshootDrawn_ = true;
        if (settings_.overshootShare > 0) {
            overshoot_ = *s.aimError * std::uniform_real_distribution<float>(0.f, settings_.overshootShare)(draws_);
            const float length = std::hypot(overshoot_.x, overshoot_.y);
            if (length > kMostOvershootDegrees) overshoot_ *= kMostOvershootDegrees / length;
        }
    }
    if (settings_.aimSpreadDegrees > 0 && s.now - drawnAt_ >= settings_.aimRedrawSeconds) {
        std::normal_distribution<float> spread(0.f, settings_.aimSpreadDegrees);
        aimOffset_ = {spread(draws_), spread(draws_)};
        drawnAt_ = s.now;
    }
    Vec2 error = *s.aimError + aimOffset_ + overshoot_;
    if (overshoot_ != Vec2{0, 0} && std::hypot(error.x, error.y) <= kOvershootReachedDegrees) {
        overshoot_ = {0, 0};
        error = *s.aimError + aimOffset_;
    }
    // Dragging right turns the view right and dragging up turns it up, at a rate that grows
    // with the drag up to a pixel a frame; so the finger moves toward the target, just enough.
    auto pixels = [this](float degrees, float perPixel) {
        const float m = settings_.maxDragPixels;
        if (perPixel <= 0) return degrees > 0 ? m : (degrees < 0 ? -m : 0.0f);
        return std::clamp(settings_.dragGain * degrees / perPixel, -m, m);
    };
    const Vec2 by{pixels(error.x, s.turnPerPixel.x), -pixels(error.y, s.turnPerPixel.y)};
    if (std::abs(by.x) < 1e-4f && std::abs(by.y) < 1e-4f) return {};
    const Vec2 next = finger_ + by;
    if (!inside(next, s.screen)) {
        // The finger ran to the edge: lift it and put it down again at once.
        BotMove m = release(s.now);
        releasedAt_ = s.now - settings_.coverPauseSeconds;
        return m;
    }
    finger_ = next;
    return {BotMove::Drag, {0, 0}, by};
}

BotMove BotBrain::release(double now) {
    fingerDown_ = false;
    releasedAt_ = now;
    return {BotMove::Release, finger_, {0, 0}};
}

bool BotBrain::inside(Vec2 p, Vec2 screen) const {
    const float m = settings_.edgeMargin;
    return p.x >= m && p.y >= m && p.x <= screen.x - m && p.y <= screen.y - m;
}

}  // namespace game
