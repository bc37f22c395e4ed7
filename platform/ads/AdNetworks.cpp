/*
 * Turns network A's error codes into text, applies an ad object's own state before passing a load
 * or show to its network, and picks the network behind each slot. A network set on AdNetworks
 * wins; while a slot is empty, every call looks up the SimulatedAds service instead.
 */
#include "platform/ads/AdNetworks.h"

#include "platform/ads/SimulatedAds.h"
#include "platform/core/Engine.h"

namespace platform::ads {

namespace {
template <class E>
std::string_view NameIn(E e, std::initializer_list<std::string_view> names) {
    // Names are matched by position, so each list must keep its enum's order; a value past the
    // end, such as 6 against the six LoadError names, gives UNKNOWN.
    const auto i = static_cast<std::size_t>(e);
    return i < names.size() ? *(names.begin() + i) : "UNKNOWN";
}
}  // namespace

std::string_view ErrorName(InitializationError e) {
    return NameIn(e, {"UNKNOWN", "INTERNAL_ERROR", "INVALID_ARGUMENT", "AD_BLOCKER_DETECTED"});
}
std::string_view ErrorName(LoadError e) {
    return NameIn(e, {"UNKNOWN", "INITIALIZE_FAILED", "INTERNAL_ERROR", "INVALID_ARGUMENT", "NO_FILL", "TIMEOUT"});
}
std::string_view ErrorName(ShowError e) {
    return NameIn(e, {"NOT_INITIALIZED", "NOT_READY", "VIDEO_PLAYER_ERROR", "INVALID_ARGUMENT", "NO_CONNECTION",
                      "ALREADY_SHOWING", "INTERNAL_ERROR", "TIMEOUT"});
}

void AdObject::LoadAd(const AdRequest& request) {
    if (!destroyed_) network_.Load(shared_from_this(), request);
}

void AdObject::Show(std::function<void(const Reward&)> earnedCallback) {
    if (destroyed_) return;
    // A banner is only unhidden: the network is not called and the callback is dropped.
    if (kind_ == AdKind::Banner) {
        hidden_ = false;
        return;
    }
    earned = std::move(earnedCallback);
    network_.Show(shared_from_this());
}

void AdObject::Hide() { hidden_ = true; }

void AdObject::Destroy() {
    // Nothing resets this flag, so later LoadAd and Show calls do nothing.
    destroyed_ = true;
    loaded_ = false;
}

std::shared_ptr<AdObject> DisplayAdNetwork::MakeAd(AdKind kind, const std::string& adUnitId, AdPosition) {
    return std::make_shared<AdObject>(*this, kind, adUnitId);
}

AdNetworks::AdNetworks(Engine& engine) : engine_(engine) {}

VideoAdNetwork& AdNetworks::networkA() {
    return a_ ? *a_ : engine_.service<SimulatedAds>().networkA();
}

DisplayAdNetwork& AdNetworks::networkB() {
    return b_ ? *b_ : engine_.service<SimulatedAds>().networkB();
}

}  // namespace platform::ads
