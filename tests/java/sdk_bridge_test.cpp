// The native SDK bridge against our Java side on a real JVM: the off-Android answers, the codes
// of onResult, proxies without a callback, the channel rules, and answers from Java threads
// reaching the game on its main thread at the next frame.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "game/services/Sdk.h"
#include "game/trace/Trace.h"
#include "java_fixture.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"

namespace {

using Veltis::AdState;
using Veltis::Channel;
using Veltis::Sdk;

// Gives each test a fresh engine that takes itself to be on Android, and collects the trace events
// of type "sdk", so that a test also sees answers that reach no callback. Requests call Java at
// once, but an answer from a Java thread is held until a frame runs, so the tests drive it with
// StepUntil or step(). configureSdk sets what the Java side will answer, and takeSdkCalls hands
// back the Java methods called since it was last asked.
class SdkBridge : public javatest::WithJvm {
protected:
    void SetUp() override {
        WithJvm::SetUp();
        engine_ = std::make_unique<platform::Engine>();
        game::addTraceListener(*engine_, [this](std::string_view type, const nlohmann::json& fields) {
            if (type == "sdk") sdkEvents_.push_back(fields);
        });
        // Set by a free function and not on the engine, so it outlives engine_; TearDown puts
        // Desktop back for whatever test runs next.
        platform::setDeviceKind(platform::DeviceKind::Android);
    }
    void TearDown() override {
        platform::setDeviceKind(platform::DeviceKind::Desktop);
        // The trace listener writes to sdkEvents_, which is declared after engine_ and would be
        // destroyed before it. Resetting the engine here ends it while that vector still exists.
        engine_.reset();
    }

    // Steps frames until `done` or 10 s of wall time (the answers come from Java threads).
    template <class Done>
    bool StepUntil(Done&& done, int ms = 10000) {
        // Each poll steps a frame before it asks `done`, because a held answer is handed over only
        // while a frame runs.
        return waitFor([&] {
            engine_->step();
            return done();
        }, ms);
    }

    std::unique_ptr<platform::Engine> engine_;
    std::vector<nlohmann::json> sdkEvents_;
};

TEST_F(SdkBridge, OffAndroidRequestsAnswerErrorBeforeTheyReturnAndCallNothing) {
    platform::setDeviceKind(platform::DeviceKind::Desktop);
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must stay without captures to
        // convert to it.
        void (*request)(Veltis::AdCallback);
    };
    const Case cases[] = {{"showVideo", Sdk::showVideo},
                          {"showBanner", [](Veltis::AdCallback c) { Sdk::showBanner(std::move(c)); }},
                          {"showInter", [](Veltis::AdCallback c) { Sdk::showInter(std::move(c)); }},
                          {"showInterVideo", [](Veltis::AdCallback c) { Sdk::showInterVideo(std::move(c)); }}};
    for (const Case& c : cases) {
        std::vector<AdState> got;
        c.request([&](AdState s) { got.push_back(s); });
        // No frame is stepped between request and check, so the answer must have come inside the
        // call. Comparing whole vectors also catches a second answer.
        EXPECT_EQ(got, std::vector<AdState>{AdState::ERROR}) << c.name;
    }
    Sdk::showBanner();
    Sdk::hideBanner();
    Sdk::showPrivacy();
    Sdk::showMoreGame();
    EXPECT_EQ(Sdk::getChannel(), Channel::NO);
    // Covers everything above: four requests with a callback, four calls without one and
    // getChannel, none of which may reach Java.
    EXPECT_EQ(takeSdkCalls(), "");
}

TEST_F(SdkBridge, OnResultHandsOnTheFirstEqualCodeOnceAndDropsTheRest) {
    struct Case {
        int code;
        std::optional<AdState> expected;
    };
    // Codes 0 to 4 each have a state; 5, 7 and -1 lie outside and must give nothing, not a nearest
    // or default state.
    const Case cases[] = {{0, AdState::ERROR}, {1, AdState::SUCC},  {2, AdState::SHOW}, {3, AdState::CLOSE},
                          {4, AdState::CLICK}, {7, std::nullopt}, {-1, std::nullopt}, {5, std::nullopt}};
    for (const Case& c : cases) {
        std::vector<AdState> got;
        Veltis::NativeCallback callback("showVideo");
        callback.setListener([&](AdState s) { got.push_back(s); });
        // callVoid explains a failure in this string, which the assertion prints. "(I)V" is the
        // JNI signature of a method taking one int and returning nothing.
        std::string problem;
        // Through the Java interface, from the main thread: handed on before the call returns.
        ASSERT_TRUE(callback.proxy().callVoid("onResult", "(I)V", {c.code}, problem)) << problem;
        if (c.expected)
            EXPECT_EQ(got, std::vector<AdState>{*c.expected}) << c.code;
        else
            EXPECT_TRUE(got.empty()) << c.code;
    }
}

TEST_F(SdkBridge, AnswersFromAJavaThreadWaitForTheNextFrameOnTheMainThread) {
    // The arguments are the answer code, whether Java answers at all, the channel number and the
    // delay before the answer. Code 1 comes after 30 ms here, so the 300 ms sleep below leaves
    // ample room.
    configureSdk(1, true, 0, 30);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<AdState> got;
    std::vector<std::thread::id> threads;
    std::vector<long long> frames;
    Sdk::showVideo([&](AdState s) {
        got.push_back(s);
        threads.push_back(std::this_thread::get_id());
        frames.push_back(engine_->time().frameCount);
    });
    EXPECT_TRUE(got.empty()) << "the Java side answers later, from its own thread";
    // Wait until the Java thread has answered, without stepping: nothing may reach the game.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(got.empty());
    engine_->step();
    // An assertion that stops the test, since threads[0] and frames[0] below exist only if an
    // answer arrived.
    ASSERT_EQ(got, std::vector<AdState>{AdState::SUCC});
    EXPECT_EQ(threads[0], mainThread);
    // The engine is new and has stepped once, so the answer came within frame 1, with the count
    // already advanced.
    EXPECT_EQ(frames[0], 1);
    EXPECT_EQ(takeSdkCalls(), "showVideo");
    ASSERT_EQ(sdkEvents_.size(), 2u);
    EXPECT_EQ(sdkEvents_[0]["what"], "request");
    EXPECT_EQ(sdkEvents_[1]["what"], "answer");
    EXPECT_EQ(sdkEvents_[1]["state"], "SUCC");
    // Names the thread the answer came in on, not the one that ran the callback; threads[0] above
    // is the main thread for this same answer.
    EXPECT_EQ(sdkEvents_[1]["thread"], "java");
    EXPECT_EQ(sdkEvents_[1]["delivered"], true);
    EXPECT_EQ(sdkEvents_[1]["request"], sdkEvents_[0]["request"]);
}

TEST_F(SdkBridge, EachAnswerCodeOfTheJavaSideReachesTheCallbackOrIsDropped) {
    struct Case {
        int code;
        bool answers;
        std::optional<AdState> expected;
    };
    // Code 7 and the last row both leave `got` empty, but for different reasons: 7 is answered and
    // dropped, the last row is never answered. Only the trace events tell them apart, so the wait
    // counts those.
    const Case cases[] = {{1, true, AdState::SUCC}, {0, true, AdState::ERROR}, {3, true, AdState::CLOSE},
                          {4, true, AdState::CLICK}, {7, true, std::nullopt}, {1, false, std::nullopt}};
    for (const Case& c : cases) {
        configureSdk(c.code, c.answers, 0, 10);
        // Without this the two events of the previous case would end the wait before the new
        // request was answered.
        sdkEvents_.clear();
        std::vector<AdState> got;
        Sdk::showVideo([&](AdState s) { got.push_back(s); });
        // Ten times the Java side's delay is long enough to tell "no answer".
        const bool answered = StepUntil([&] { return sdkEvents_.size() >= 2; }, c.answers ? 10000 : 300);
        EXPECT_EQ(answered, c.answers) << c.code;
        if (c.expected)
            EXPECT_EQ(got, std::vector<AdState>{*c.expected}) << c.code;
        else
            EXPECT_TRUE(got.empty()) << c.code;
    }
}

TEST_F(SdkBridge, AProxyMadeWithoutACallbackDropsItsAnswer) {
    configureSdk(1, true, 0, 10);
    Sdk::showBanner();
    ASSERT_TRUE(StepUntil([&] { return sdkEvents_.size() >= 2; }));
    EXPECT_EQ(sdkEvents_[1]["method"], "showBanner");
    EXPECT_EQ(sdkEvents_[1]["state"], "SUCC");
    // The answer arrived with a valid state, yet there was no callback to hand it to; the trace is
    // the only place where this shows.
    EXPECT_EQ(sdkEvents_[1]["delivered"], false);
}

TEST_F(SdkBridge, TheChannelIsAskedAtEveryCall) {
    struct Case {
        int value;
        Channel expected;
    };
    const Case cases[] = {{0, Channel::NO}, {1, Channel::MI}, {2, Channel::OPPO}, {5, Channel::NO}, {-3, Channel::NO}};
    for (const Case& c : cases) {
        // The value changes from case to case, so a channel remembered from the first call would
        // fail at the second, where 0 gives way to 1.
        configureSdk(1, true, c.value, 10);
        EXPECT_EQ(Sdk::getChannel(), c.expected) << c.value;
        EXPECT_EQ(takeSdkCalls(), "jumpLeisureSubject") << c.value;
    }
}

TEST_F(SdkBridge, AnInterstitialOnThatOneChannelSucceedsAtOnceAndAsksOnlyTheChannel) {
    // Code 0 would arrive as ERROR, so the SUCC below can't have come from the Java side.
    configureSdk(0, true, 2, 10);
    std::vector<AdState> got;
    Sdk::showInter([&](AdState s) { got.push_back(s); });
    EXPECT_EQ(got, std::vector<AdState>{AdState::SUCC});
    EXPECT_EQ(takeSdkCalls(), "jumpLeisureSubject");
    Sdk::showInter();
    EXPECT_EQ(takeSdkCalls(), "jumpLeisureSubject");

    // On channel 1 the request does go to Java, after the channel is asked. Its ERROR becomes the
    // second entry in `got`, behind the SUCC from channel 2.
    configureSdk(0, true, 1, 10);
    Sdk::showInter([&](AdState s) { got.push_back(s); });
    EXPECT_EQ(takeSdkCalls(), "jumpLeisureSubject,showInter");
    ASSERT_TRUE(StepUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got[1], AdState::ERROR);
}

TEST_F(SdkBridge, CallsWithoutAnAnswerReachTheirJavaMethods) {
    Sdk::hideBanner();
    Sdk::hideInter();
    Sdk::showPrivacy();
    Sdk::showMoreGame();
    Sdk::clickBtnToAd();
    // showMoreGame arrives as jumpLeisureSubject, the same Java method that getChannel calls, so
    // this list alone can't tell the two apart.
    EXPECT_EQ(takeSdkCalls(), "hideBanner,hideInter,showPrivacy,jumpLeisureSubject,clickBtnToAd");
}

}  // namespace
