// The native SDK bridge over the platform's Java bridge.
#include "game/services/Sdk.h"

#include <atomic>
#include <climits>

#include "game/trace/EventBus.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/MainThread.h"

namespace Veltis {

namespace {

// Trace bookkeeping only: which answer belongs to which request.
std::atomic<int> requestCount{0};

// The search list for Deliver, which stops at the first code equal to the number received. For
// example, 3 passes ERROR, SUCC and SHOW and stops at CLOSE, while 7 or -1 matches nothing. A new
// AdState must be added here too, or its answers are dropped.
constexpr AdState kCodes[] = {AdState::ERROR, AdState::SUCC, AdState::SHOW, AdState::CLOSE, AdState::CLICK};

// Runs `fn` with the engine on the main thread (at once when called there).
void OnMain(platform::MainThreadCall fn) {
    // When there is no current inbox, `fn` is discarded without running, so log lines and traces
    // passed here are lost but the caller carries on.
    if (auto inbox = platform::MainThreadQueue::current()) inbox->run(std::move(fn));
}

// The text is put together first and captured by value, because the call may run later, when the
// caller's `method` and `problem` no longer exist.
void Report(std::string_view method, const std::string& problem) {
    std::string line = "Sdk: ";
    line += method;
    line += ": ";
    line += problem;
    OnMain([line](platform::Engine& e) { e.log().line(line); });
}

// Returns the bridge class or nothing, and has already logged the reason in the second case, so
// callers simply return. The initial text covers a missing JVM; otherwise findClass supplies the
// problem.
std::optional<platform::JavaClass> OpenBridge(std::string_view method) {
    std::string problem = "no JVM is running";
    platform::JavaVm* vm = platform::JavaVm::running();
    auto cls = vm ? vm->findClass(Sdk::kBridgeClass, problem) : std::nullopt;
    if (!cls) Report(method, problem);
    return cls;
}

}  // namespace

std::string_view AdStateName(AdState state) {
    switch (state) {
        case AdState::ERROR: return "ERROR";
        case AdState::SUCC: return "SUCC";
        case AdState::SHOW: return "SHOW";
        case AdState::CLOSE: return "CLOSE";
        case AdState::CLICK: return "CLICK";
    }
    return "?";
}

// What an answer needs, shared by the NativeCallback and the function behind its proxy. Request's
// NativeCallback is a local that is gone when the answer comes later, and this state remains. The
// inbox is taken at construction, so a Java thread need not look it up.
struct NativeCallback::State {
    AdCallback callbackAction;
    std::string method;
    int request = 0;
    std::shared_ptr<platform::MainThreadInbox> inbox = platform::MainThreadQueue::current();

    // Wherever the answer comes from, it is read and handed on on the main thread.
    static void Arrive(const std::shared_ptr<State>& state, int adState) {
        // Noted before the hand-over, because inside the posted call the original thread could no
        // longer be told.
        const bool onMain = !state->inbox || state->inbox->onMainThread();
        // Without an inbox there is no engine to trace with, so the answer is delivered at once on
        // the calling thread.
        if (!state->inbox) {
            state->Deliver(nullptr, adState, onMain);
            return;
        }
        // The captured shared pointer keeps the state alive until the queued call has run.
        state->inbox->run([state, adState, onMain](platform::Engine& e) { state->Deliver(&e, adState, onMain); });
    }

    // Turns the number into an AdState, traces it, then calls the listener. With 1 and a listener,
    // the trace says SUCC and delivered, and the callback gets SUCC. With 7 there is no state,
    // delivered is false and nothing is called.
    void Deliver(platform::Engine* engine, int adState, bool cameOnMain) {
        const AdState* found = nullptr;
        for (const AdState& code : kCodes)
            if (static_cast<int>(code) == adState) {
                found = &code;
                break;
            }
        const bool delivered = found && callbackAction;
        // Raised before the callback, so the answer precedes in the trace whatever the callback
        // raises.
        if (engine)
            game::raise(*engine, game::events::Sdk{.what = "answer",
                                                   .method = method,
                                                   .request = request,
                                                   .code = adState,
                                                   .state = found ? std::optional(AdStateName(*found)) : std::nullopt,
                                                   .thread = cameOnMain ? "main" : "java",
                                                   .delivered = delivered,
                                                   .deliveredOn = !inbox || inbox->onMainThread() ? "main" : "other"});
        if (delivered) callbackAction(*found);
    }
};

NativeCallback::NativeCallback(std::string_view method) : state_(std::make_shared<State>()) {
    state_->method = std::string(method);
    // The counter is atomic, so requests made on different threads get different numbers; the
    // first is 1. It is taken before the JVM check, so a request without a proxy is numbered as
    // well.
    state_->request = ++requestCount;
    platform::JavaVm* vm = platform::JavaVm::running();
    if (!vm) {
        Report(method, "no JVM is running");
        return;
    }
    std::string problem;
    // The proxy's function keeps the state for as long as the Java side keeps the proxy.
    proxy_ = vm->makeProxy(kInterface, [state = state_](const platform::ProxyCall& call) {
        // The proxy's function receives the method's name with each call, so anything but onResult
        // with one non-null argument is ignored.
        if (call.method != "onResult" || call.args.size() != 1 || !call.args[0]) return;
        const std::int64_t code = *call.args[0];
        // A number outside int is none of the codes; it is dropped like 7 would be.
        const int narrowed = code >= INT32_MIN && code <= INT32_MAX ? static_cast<int>(code) : -1;
        State::Arrive(state, narrowed);
    }, problem);
    if (!proxy_) Report(method, problem);
}

// Must be called before the proxy is handed to Java. An answer that arrived earlier would be
// traced as not delivered.
void NativeCallback::setListener(AdCallback callback) { state_->callbackAction = std::move(callback); }

void NativeCallback::onResult(int adState) { State::Arrive(state_, adState); }

int NativeCallback::requestNumber() const { return state_->request; }

bool Sdk::OnAndroid() { return platform::deviceKind() == platform::DeviceKind::Android; }

// Off Android the answer is ERROR, before the request returns.
void Sdk::Request(std::string_view method, AdCallback callback) {
    if (!OnAndroid()) {
        if (callback) callback(AdState::ERROR);
        return;
    }
    NativeCallback proxy(method);
    proxy.setListener(std::move(callback));
    // Posted before the Java call, so on the main thread the request is traced ahead of an answer
    // given during that call. The method name is copied because the call may be queued.
    OnMain([method = std::string(method), request = proxy.requestNumber()](platform::Engine& e) {
        game::raise(e, game::events::Sdk{.what = "request", .method = method, .request = request});
    });
    // The constructor has already logged why there is no proxy.
    if (!proxy.proxy()) return;
    auto bridge = OpenBridge(method);
    if (!bridge) return;
    std::string problem;
    // The descriptor stands for a static method that takes one NativeCallback and returns void; it
    // has to match the Java declaration exactly for the method to be found.
    if (!bridge->callStaticVoid(method, "(Lcom/veltis/Interface/NativeCallback;)V", {proxy.proxy()}, problem))
        Report(method, problem);
}

// For operations without an answer: the Java method takes nothing and returns void, and a failure
// is only logged.
void Sdk::Call(std::string_view method) {
    auto bridge = OpenBridge(method);
    if (!bridge) return;
    std::string problem;
    if (!bridge->callStaticVoid(method, "()V", {}, problem)) Report(method, problem);
}

void Sdk::showVideo(AdCallback callback) { Request("showVideo", std::move(callback)); }

// The null becomes an empty callback. On Android the answer is still traced, with delivered false.
void Sdk::showBanner() { showBanner(nullptr); }

void Sdk::showBanner(AdCallback callback) { Request("showBanner", std::move(callback)); }

void Sdk::hideBanner() {
    if (OnAndroid()) Call("hideBanner");
}

void Sdk::showInter() { showInter(nullptr); }

void Sdk::showInter(AdCallback callback) {
    const Channel channel = getChannel();
    if (!OnAndroid()) {
        if (callback) callback(AdState::ERROR);
        return;
    }
    // That store's builds show no interstitials: the request counts as a success.
    if (channel == Channel::OPPO) {
        if (callback) callback(AdState::SUCC);
        return;
    }
    Request("showInter", std::move(callback));
}

void Sdk::hideInter() {
    if (OnAndroid()) Call("hideInter");
}

void Sdk::showInterVideo() { showInterVideo(nullptr); }

void Sdk::showInterVideo(AdCallback callback) { Request("showInterVideo", std::move(callback)); }

void Sdk::showPrivacy() {
    if (OnAndroid()) Call("showPrivacy");
}

void Sdk::showMoreGame() {
    if (!OnAndroid()) return;
    auto bridge = OpenBridge("jumpLeisureSubject");
    if (!bridge) return;
    std::string problem;
    // Only the presence of a result is tested, so a returned 0 is not reported as a failure.
    if (!bridge->callStaticInt("jumpLeisureSubject", "()I", {}, problem)) Report("jumpLeisureSubject", problem);
}

void Sdk::clickBtnToAd() {
    if (OnAndroid()) Call("clickBtnToAd");
}

Channel Sdk::getChannel() {
    if (!OnAndroid()) return Channel::NO;
    auto bridge = OpenBridge("jumpLeisureSubject");
    if (!bridge) return Channel::NO;
    std::string problem;
    const auto value = bridge->callStaticInt("jumpLeisureSubject", "()I", {}, problem);
    if (!value) Report("jumpLeisureSubject", problem);
    OnMain([v = value.value_or(0)](platform::Engine& e) {
        game::raise(e, game::events::Sdk{.what = "channel", .method = "jumpLeisureSubject", .value = v});
    });
    // An empty result equals neither number, so a failed call ends as NO, just as 0 or 5 would.
    if (value == 1) return Channel::MI;
    if (value == 2) return Channel::OPPO;
    return Channel::NO;
}

}  // namespace Veltis
