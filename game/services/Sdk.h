// The game's side of the native SDK: each operation calls one static method of the Java class
// "com.veltis.mini_game.JSBridge", and those that want an answer hand it a NativeCallback proxy
// through which the Java side reports an AdState. Off Android every operation gives its fixed
// answer without calling anything.
//
// The Java side may answer on any of its threads; the game's callbacks start timed routines, so
// an answer that arrives off the main thread is delivered on the main thread at the next frame
// (one that arrives on the main thread is delivered at once).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/java/JavaVm.h"

namespace Veltis {

enum class AdState : std::int32_t { ERROR = 0, SUCC = 1, SHOW = 2, CLOSE = 3, CLICK = 4 };
enum class Channel : std::int32_t { NO = 0, MI = 1, OPPO = 2 };

std::string_view AdStateName(AdState state);

using AdCallback = std::function<void(AdState)>;

// A proxy for the Java interface "com.veltis.Interface.NativeCallback". Once handed to the Java
// side it lives as long as the Java side holds it; this object may go at once.
class NativeCallback {
public:
    static constexpr std::string_view kInterface = "com.veltis.Interface.NativeCallback";

    // Makes the proxy, with an empty callbackAction; `method` names the request in the trace.
    explicit NativeCallback(std::string_view method = {});

    void setListener(AdCallback callback);
    // The Java side's report: the first AdState code equal to it, compared in the order ERROR,
    // SUCC, SHOW, CLOSE, CLICK, is handed to the callback once; any other number is dropped.
    void onResult(int adState);

    const platform::JavaObject& proxy() const { return proxy_; }
    // Numbers the requests of a run, for the trace.
    int requestNumber() const;

    struct State;

private:
    std::shared_ptr<State> state_;
    platform::JavaObject proxy_;
};

class Sdk {
public:
    static constexpr std::string_view kBridgeClass = "com.veltis.mini_game.JSBridge";

    Sdk() = delete;

    static void showVideo(AdCallback callback);
    static void showBanner();
    static void showBanner(AdCallback callback);
    static void hideBanner();
    static void showInter();
    static void showInter(AdCallback callback);
    static void hideInter();
    static void showInterVideo();
    static void showInterVideo(AdCallback callback);
    static void showPrivacy();
    static void showMoreGame();
    static void clickBtnToAd();
    static Channel getChannel();

private:
    static bool OnAndroid();
    static void Request(std::string_view method, AdCallback callback);
    static void Call(std::string_view method);
};

}  // namespace Veltis
