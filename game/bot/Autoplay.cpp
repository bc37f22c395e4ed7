// The autoplay: eyes (the screen and the camera's picture), brain, and one finger.
#include "game/bot/Autoplay.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "game/camera/GameCamera.h"
#include "game/flow/GameLevelData.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveKeys.h"
#include "game/trace/Trace.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace game {

using platform::Vec2;

namespace {

constexpr const char* kCanvasRoot = "Canvas/";
// The controls in the order they are looked for; a result screen comes before the rest.
constexpr BotControl kControls[] = {BotControl::VideoClose, BotControl::NextLevel, BotControl::Continue,
                                    BotControl::Replay,    BotControl::CloseSupply, BotControl::Play};
// What the bot reads on the start menu and the shop screen.
constexpr const char* kShopControl = "StartMenu/ShopButton";
constexpr const char* kHudCoins = "GameMenu/TopBar/Coins/CoinText";
constexpr const char* kHudHealth = "GameMenu/HealthBar";
constexpr const char* kShop = "ShopMenu";
constexpr const char* kShopCoins = "ShopMenu/Coins/CoinText";
constexpr const char* kShopLoadout = "ShopMenu/Loadout/SlotText";
constexpr const char* kShopOffer = "ShopMenu/Offers/Offer";  // + position
constexpr const char* kShopBuy = "ShopMenu/BuyButton";
constexpr const char* kShopPrice = "ShopMenu/BuyButton/PriceText";
constexpr const char* kShopEquip = "ShopMenu/EquipButton";
constexpr const char* kShopEquipLabel = "ShopMenu/EquipButton/Label";
constexpr const char* kShopTip = "ShopMenu/TipsText";
constexpr const char* kShopBack = "ShopMenu/BackButton";
constexpr const char* kBarItem = "GameMenu/ItemRoot/Item";  // + position
constexpr int kMostOffers = 8;
constexpr int kBarItems = 4;
// A control missing from the scene is searched for again after this long.
constexpr double kSearchAgainSeconds = 0.25;
// Aiming that makes no headway, or sits on a target without a hit, gives up on it for a while.
constexpr float kSettledDegrees = 2.0f;
constexpr float kHeadwayDegrees = 0.5f;
constexpr double kNoHeadwaySeconds = 1.5;
constexpr double kNoHitSeconds = 3.0;
constexpr double kIgnoreSeconds = 3.0;
constexpr double kBlastPatienceSeconds = 4.0;

}  // namespace

Autoplay::Autoplay(platform::Engine& engine, BotSettings settings)
    : engine_(engine), brain_(settings), report_(std::make_shared<PlayReport>()) {
    addTraceListener(engine, PlayReport::kEventTypes, [report = report_, &engine](std::string_view type, const nlohmann::json& fields) {
        report->onEvent(type, fields, engine.time().now, engine.time().frameCount);
    });
    // A continue ends with its grant, or with a native answer that grants nothing.
    addTraceListener(engine, {"bonus", "sdk"}, [this](std::string_view type, const nlohmann::json& fields) {
        if (!continuing_) return;
        const bool granted = type == "bonus" && fields.value("which", "") == "continue" && fields.value("what", "") == "granted";
        const bool refused = type == "sdk" && fields.value("what", "") == "answer" && fields.value("state", nlohmann::json()) != "SUCC";
        if (granted || refused) continuing_ = false;
    });
}

bool Autoplay::continueOffered() const {
    return brain_.settings().takeContinue && continuedScene_ != sceneCount_;
}

bool Autoplay::awaitingContinue() const {
    if (!continuing_) return false;
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - continueAt_;
    return waited.count() < brain_.settings().continueWaitSeconds;
}

platform::PointerSample Autoplay::sample(double now) {
    // The bot only looks while it samples: every question it asks of the screen is answered
    // from one walk of the UI.
    const auto held = engine_.service<platform::UiSystem>().holdLayout();
    // A loss the bot means to buy back is not a result until the continue comes to an end.
    const bool holding =
        (continueOffered() && reachable(watch(controlPath(BotControl::Continue), now))) || awaitingContinue();
    if (report_->awaitingCoins() && !holding) report_->settle(engine_.store().get(SaveKeys::Coin));
    if (releasePending_) {
        releasePending_ = false;  // the tap's release comes up this frame; nothing else meanwhile
        return pointer_.sample(now);
    }
    const BotSenses senses = look(now);
    const BotMove move = brain_.decide(senses);
    if (move.kind == BotMove::Tap && senses.control == BotControl::Continue) {
        continuedScene_ = sceneCount_;
        continuing_ = true;
        continueAt_ = std::chrono::steady_clock::now();
    }
    act(move, now);
    return pointer_.sample(now);
}

BotSenses Autoplay::look(double now) {
    BotSenses s;
    s.now = now;
    s.screen = {static_cast<float>(engine_.screen().width), static_cast<float>(engine_.screen().height)};
    const GameManager* gm = GameManager::instance;
    if (gm && gm->levelData) {
        s.state = gm->currentGameState;
        s.jeep = gm->levelData->currentLevelType == levelType::PLAYER_CAR;
    }
    if (gm && !(gm->handle() == scene_)) {
        scene_ = gm->handle();
        ++sceneCount_;
    }
    s.sceneCount = sceneCount_;
    s.shop = lookAtShop(now);
    s.control = visibleControl(s.controlAt);
    if (s.control == BotControl::Play) {
        s.shopControlAt = reachable(watch(kShopControl, now));
        s.hudCoins = readNumber(kHudCoins, now, 0);
    }
    const bool fighting = s.state && (*s.state == GAME_STATE::COVER || *s.state == GAME_STATE::SHOOTING);
    if (s.control != BotControl::None || s.shop || !fighting) {
        target_ = {};
        return s;
    }
    s.liveEnemies = static_cast<int>(TargetFinder::liveEnemies().size());
    s.turnPerPixel = turnPerPixel();
    s.weaponBar = lookAtWeaponBar(now);
    if (const platform::SceneObject* bar = watch(kHudHealth, now))
        if (const auto* slider = bar->getComponent<platform::Slider>(); slider && slider->isActiveAndEnabled())
            s.health = slider->value();
    if (!brain_.fingerDown()) {
        s.pressAt = freeSpot();
        target_ = {};
    } else if (const auto t = chooseTarget(now)) {
        s.aimError = Vec2{t->yawError, t->pitchError};
        const void* who = t->enemy ? static_cast<const void*>(t->enemy.get()) : static_cast<const void*>(blast_.get());
        if (who != aimedAt_) {
            aimedAt_ = who;
            ++targetSerial_;
        }
        s.targetId = targetSerial_;
    }
    return s;
}

platform::SceneObject* Autoplay::watch(const std::string& path, double now) {
    Watched& w = watched_[path];
    if (platform::SceneObject* o = w.object.get()) return o;
    if (now - w.lookedAt < kSearchAgainSeconds) return nullptr;
    // Paths start below the canvas root, or with '/' from a root of their own.
    platform::SceneObject* o = engine_.scene().findByPath(path[0] == '/' ? path.substr(1) : kCanvasRoot + path);
    w.object = o;
    if (!o) w.lookedAt = now;
    return o;
}

std::optional<Vec2> Autoplay::reachable(platform::SceneObject* o) const {
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    auto* button = o->getComponent<platform::Button>();
    const auto* rect = o->getComponent<platform::UiRect>();
    if (!button || !rect || !button->interactable || !button->isActiveAndEnabled()) return std::nullopt;
    // Only what a finger can reach: nothing else on top of the control's centre.
    const Vec2 c = rect->screenRect().center();
    if (engine_.service<platform::UiSystem>().buttonAt(c) != button) return std::nullopt;
    return c;
}

int Autoplay::readNumber(const std::string& path, double now, int otherwise) {
    const platform::SceneObject* o = watch(path, now);
    const auto* label = o ? o->getComponent<platform::Label>() : nullptr;
    if (!label || !label->isActiveAndEnabled()) return otherwise;
    char* end = nullptr;
    const long n = std::strtol(label->text.c_str(), &end, 10);
    return end == label->text.c_str() ? otherwise : static_cast<int>(n);
}

std::string Autoplay::iconOf(const std::string& iconPath, double now) {
    const platform::SceneObject* o = watch(iconPath, now);
    const auto* image = o ? o->getComponent<platform::Image>() : nullptr;
    return image && image->isActiveAndEnabled() ? image->sprite : std::string();
}

std::vector<BarItem> Autoplay::lookAtWeaponBar(double now) {
    // The bar's paths, made once: the bot looks at the bar every frame of a fight.
    struct ItemPaths {
        std::string item, selected, icon;
    };
    static const auto paths = [] {
        std::array<ItemPaths, kBarItems> p;
        for (int k = 0; k < kBarItems; ++k) {
            const std::string item = kBarItem + std::to_string(k);
            p[static_cast<std::size_t>(k)] = {item, item + "/Selected", item + "/Icon"};
        }
        return p;
    }();
    std::vector<BarItem> bar;
    for (const ItemPaths& p : paths) {
        const auto at = reachable(watch(p.item, now));
        if (!at) continue;
        const platform::SceneObject* highlight = watch(p.selected, now);
        bar.push_back({*at, iconOf(p.icon, now), highlight && highlight->activeInHierarchy()});
    }
    return bar;
}

std::optional<ShopSight> Autoplay::lookAtShop(double now) {
    const platform::SceneObject* screen = watch(kShop, now);
    if (!screen || !screen->activeInHierarchy()) return std::nullopt;
    ShopSight v;
    v.coins = readNumber(kShopCoins, now, 0);
    v.loadout = readNumber(kShopLoadout, now, 0);
    for (int i = 0; i < kMostOffers; ++i) {
        const std::string offer = kShopOffer + std::to_string(i);
        platform::SceneObject* o = watch(offer, now);
        if (!o) break;
        v.offers.push_back(reachable(o));
        const platform::SceneObject* highlight = watch(offer + "/Selected", now);
        if (v.offers.back() && highlight && highlight->activeInHierarchy()) v.selected = i;
        v.icons.push_back(iconOf(offer + "/Icon", now));
    }
    v.buyAt = reachable(watch(kShopBuy, now));
    if (v.buyAt) v.price = readNumber(kShopPrice, now, 0);
    v.equipAt = reachable(watch(kShopEquip, now));
    if (const platform::SceneObject* o = v.equipAt ? watch(kShopEquipLabel, now) : nullptr)
        if (const auto* label = o->getComponent<platform::Label>()) v.equipLabel = label->textKey;
    const platform::SceneObject* tip = watch(kShopTip, now);
    const auto* tipLabel = tip ? tip->getComponent<platform::Label>() : nullptr;
    v.tip = tipLabel && tipLabel->isActiveAndEnabled();
    v.backAt = reachable(watch(kShopBack, now));
    return v;
}

BotControl Autoplay::visibleControl(Vec2& centre) {
    const double now = engine_.time().now;
    for (BotControl control : kControls) {
        if (control == BotControl::Continue && !continueOffered()) continue;
        if (control == BotControl::Replay && awaitingContinue()) continue;
        if (const auto c = reachable(watch(controlPath(control), now))) {
            centre = *c;
            return control;
        }
    }
    return BotControl::None;
}

std::optional<Sighting> Autoplay::chooseTarget(double now) {
    const platform::Camera* camera = platform::Camera::main(engine_);
    if (!camera) return std::nullopt;
    std::erase_if(ignored_, [now](const auto& e) { return !e.first || e.second <= now; });
    std::vector<platform::Ref<EnemyBase>> ignore;
    for (const auto& e : ignored_) ignore.push_back(e.first);
    if (auto blast = chooseBlast(*camera, now)) return blast;
    const auto seen = TargetFinder::look(engine_, *camera, TargetFinder::liveEnemies());
    // With nothing in the picture, turn toward an enemy out of it, as a player looks round: the
    // jeep's gun turns all round, and on foot the view may have been left looking at the sky.
    constexpr bool lookAround = true;
    auto chosen = TargetFinder::choose(seen, target_, ignore, lookAround);
    if (chosen && chosen->enemy == target_ && givesUp(*chosen, now)) {
        ignored_.emplace_back(target_, now + kIgnoreSeconds);
        ignore.push_back(target_);
        target_ = {};
        chosen = TargetFinder::choose(seen, {}, ignore, lookAround);
    }
    if (chosen && chosen->enemy != target_ && brain_.picksAnotherTarget()) {
        // A person does not always go for the nearest one.
        ignore.push_back(chosen->enemy);
        if (auto other = TargetFinder::choose(seen, {}, ignore); other && other->visible()) chosen = other;
    }
    if (!chosen) {
        target_ = {};
        return std::nullopt;
    }
    if (chosen->enemy != target_) {
        target_ = chosen->enemy;
        bestError_ = chosen->error();
        bestAt_ = now;
        settledAt_ = -1;
    }
    return chosen;
}

// A barrel or detonator in sight with two or more soldiers in its blast comes before any one
// soldier; one that a few seconds of aiming do not set off is left alone from then on.
std::optional<Sighting> Autoplay::chooseBlast(const platform::Camera& camera, double now) {
    std::erase_if(spentBlasts_, [](const platform::Ref<platform::SceneObject>& o) { return !o; });
    for (platform::SceneObject* thing : TargetFinder::worthwhileBlasts(engine_)) {
        const platform::Ref<platform::SceneObject> ref(thing);
        if (std::find(spentBlasts_.begin(), spentBlasts_.end(), ref) != spentBlasts_.end()) continue;
        const Sighting s = TargetFinder::lookAt(engine_, camera, *thing);
        if (!s.visible()) continue;
        if (!(blast_ == ref)) {
            blast_ = ref;
            blastSince_ = now;
        }
        if (now - blastSince_ > kBlastPatienceSeconds) {
            spentBlasts_.push_back(ref);
            blast_ = {};
            continue;
        }
        target_ = {};
        return s;
    }
    blast_ = {};
    return std::nullopt;
}

bool Autoplay::givesUp(const Sighting& s, double now) {
    const float error = s.error();
    const int hits = report_->current() ? report_->current()->hits : 0;
    if (error <= kSettledDegrees) {
        if (settledAt_ < 0 || hits != hitsAtTarget_) {
            settledAt_ = now;
            hitsAtTarget_ = hits;
        }
    } else {
        settledAt_ = -1;
    }
    if (error < bestError_ - kHeadwayDegrees || error <= kSettledDegrees) {
        bestError_ = std::min(bestError_, error);
        bestAt_ = now;
    }
    // Out of reach of the view's turn, or something in front of the gun takes every shot.
    const bool stuck = error > kSettledDegrees && now - bestAt_ >= kNoHeadwaySeconds;
    const bool blocked = settledAt_ >= 0 && now - settledAt_ >= kNoHitSeconds;
    return stuck || blocked;
}

Vec2 Autoplay::freeSpot() const {
    // Somewhere in the middle of the screen where a press reaches no button.
    const Vec2 size{static_cast<float>(engine_.screen().width), static_cast<float>(engine_.screen().height)};
    static constexpr Vec2 kSpots[] = {{0.5f, 0.6f}, {0.5f, 0.45f}, {0.3f, 0.55f}, {0.7f, 0.55f},
                                      {0.5f, 0.75f}, {0.3f, 0.35f}, {0.7f, 0.35f}};
    const auto& ui = engine_.service<platform::UiSystem>();
    for (const Vec2& f : kSpots) {
        const Vec2 p = f * size;
        const auto hits = ui.raycast(p);
        if (std::none_of(hits.begin(), hits.end(), [](const platform::UiHit& h) { return h.hasButton(); })) return p;
    }
    return kSpots[0] * size;
}

Vec2 Autoplay::turnPerPixel() const {
    const GameManager* gm = GameManager::instance;
    const GameCamera* cam = gm ? gm->camScript.get() : nullptr;
    const float perSecond = engine_.time().dt * GameCamera::kDragTurnFactor;
    if (!cam) return {6 * perSecond, 6 * perSecond};
    return {cam->horizontalAimingSpeed * perSecond, cam->verticalAimingSpeed * perSecond};
}

void Autoplay::act(const BotMove& move, double now) {
    switch (move.kind) {
        case BotMove::Tap:
            pointer_.press(now, move.at);
            pointer_.release(now + 1e-6);  // seen on the next frame
            releasePending_ = true;
            break;
        case BotMove::Press: pointer_.press(now, move.at); break;
        case BotMove::Drag: pointer_.move(now, move.by); break;
        case BotMove::Release: pointer_.release(now); break;
        case BotMove::None: break;
    }
}

}  // namespace game
