// Scriptable stand-ins for the two ad networks: they record what the controller asks and let a
// test answer as the network would, when it wants.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/DisplayAdNetwork.h"
#include "platform/ads/VideoAdNetwork.h"

namespace adstest {

using namespace platform::ads;

// Records each call and keeps the listener that came with it, without ever answering. The engine
// owns this object, so what a test needs lives in Shared, which the test holds too and can read
// after the engine is gone.
class FakeNetworkA : public VideoAdNetwork {
public:
    struct Shared {
        std::vector<std::string> calls;  // "init:<game id>:<test mode>", "load:<placement>", "show:<placement>"
        // Not owned, and null until the matching call is made; a later call replaces the pointer.
        // Use them only while the controller behind them is alive.
        InitializationListener* initListener = nullptr;
        LoadListener* loadListener = nullptr;
        ShowListener* showListener = nullptr;
    };
    explicit FakeNetworkA(std::shared_ptr<Shared> s) : s_(std::move(s)) {}

    void Initialize(const std::string& gameId, bool testMode, InitializationListener* l) override {
        std::string call = "init:" + gameId;
        call += testMode ? ":test" : ":live";
        s_->calls.push_back(std::move(call));
        s_->initListener = l;
    }
    void Load(const std::string& p, LoadListener* l) override {
        s_->calls.push_back("load:" + p);
        s_->loadListener = l;
    }
    void Show(const std::string& p, ShowListener* l) override {
        s_->calls.push_back("show:" + p);
        s_->showListener = l;
    }
    void Forget(const void*) override {}

private:
    std::shared_ptr<Shared> s_;
};

// Network B's counterpart with the same split: the network object goes to the engine, and the
// record stays with the test. Loads and shows are only logged; the test changes an ad's state and
// fires its events through the objects in made.
class FakeNetworkB : public DisplayAdNetwork {
public:
    struct Shared {
        // Ads are added and not taken out, so this also keeps closed ones alive and count()
        // includes them.
        std::vector<std::shared_ptr<AdObject>> made;
        std::vector<std::string> calls;  // "load:<unit>", "show:<unit>"
        std::function<void(const InitializationStatus&)> initDone;
        std::vector<std::function<void()>> executor;
        // The newest ad of a kind.
        std::shared_ptr<AdObject> last(AdKind kind) const {
            for (auto it = made.rbegin(); it != made.rend(); ++it)
                if ((*it)->kind() == kind) return *it;
            return nullptr;
        }
        int count(AdKind kind) const {
            int n = 0;
            for (const auto& a : made) n += a->kind() == kind;
            return n;
        }
        // As the network would: initialised, then the executor's actions in the next frame.
        void initialise() {
            // The callback goes first because it may queue actions through ExecuteInUpdate, and
            // those should run in this same call.
            if (initDone) initDone(InitializationStatus{});
            // Moving the list out leaves executor empty, so an action that queues another does not
            // disturb the loop; the new one waits for the next initialise().
            auto actions = std::move(executor);
            for (auto& a : actions) a();
        }
    };
    explicit FakeNetworkB(std::shared_ptr<Shared> s) : s_(std::move(s)) {}

    void Initialize(std::function<void(const InitializationStatus&)> done) override { s_->initDone = std::move(done); }
    std::shared_ptr<AdObject> MakeAd(AdKind kind, const std::string& unit, AdPosition position) override {
        // The base class makes the ad object, and the fake just keeps a second reference so the
        // test can reach it.
        auto ad = DisplayAdNetwork::MakeAd(kind, unit, position);
        s_->made.push_back(ad);
        return ad;
    }
    // The callback is dropped without being called, so such a load neither succeeds nor fails
    // here.
    void LoadRewardedInterstitial(const std::string&, const AdRequest&,
                                  std::function<void(std::shared_ptr<AdObject>, const AdError*)>) override {}
    void ExecuteInUpdate(std::function<void()> action) override { s_->executor.push_back(std::move(action)); }
    void Load(const std::shared_ptr<AdObject>& ad, const AdRequest& request) override {
        std::string call = "load:" + ad->adUnitId();
        // Keywords follow the unit in order: unit "banner-android" with the keyword
        // "ridgeline-game" becomes "load:banner-android:ridgeline-game".
        for (const auto& k : request.keywords) call += ":" + k;
        s_->calls.push_back(std::move(call));
    }
    void Show(const std::shared_ptr<AdObject>& ad) override { s_->calls.push_back("show:" + ad->adUnitId()); }

private:
    std::shared_ptr<Shared> s_;
};

}  // namespace adstest
