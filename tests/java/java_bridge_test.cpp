// The Java bridge on a real JVM: classes, static calls, proxies whose calls reach C++ from the
// calling thread, attached threads, and the release of a proxy's function once Java drops it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "java_fixture.h"

namespace {

using platform::JavaObject;
using platform::JavaVm;
using platform::ProxyCall;

// Calls Java classes from C++ and lets Java call back through proxies that wrap a C++ function.
// Failures come back as an empty or false result with the Java error's name in a problem string,
// so tests check both. Where the Java side has to answer, configureSdk sets the answer before the
// call. Callbacks run on whichever thread Java calls from, which decides whether a test needs a
// lock.
class JavaBridge : public javatest::WithJvm {};

TEST_F(JavaBridge, FindsOurClassesAndReportsAMissingOne) {
    std::string problem;
    EXPECT_TRUE(vm().findClass("com.veltis.mini_game.JSBridge", problem)) << problem;
    EXPECT_FALSE(vm().findClass("com.veltis.mini_game.NoSuchBridge", problem));
    EXPECT_NE(problem.find("NoClassDefFoundError"), std::string::npos) << problem;
}

TEST_F(JavaBridge, StaticCallsWithAndWithoutAResult) {
    std::string problem;
    configureSdk(1, true, 2, 10);
    auto bridge = vm().findClass("com.veltis.mini_game.JSBridge", problem);
    ASSERT_TRUE(bridge) << problem;
    // The result is the third value given to configureSdk above, so 2 shows that a Java int comes
    // back unchanged.
    EXPECT_EQ(bridge->callStaticInt("jumpLeisureSubject", "()I", {}, problem), 2) << problem;
    EXPECT_TRUE(bridge->callStaticVoid("hideBanner", "()V", {}, problem)) << problem;
    EXPECT_EQ(takeSdkCalls(), "jumpLeisureSubject,hideBanner");
}

TEST_F(JavaBridge, AMissingMethodIsAProblemAndLeavesNoExceptionPending) {
    std::string problem;
    auto bridge = vm().findClass("com.veltis.mini_game.JSBridge", problem);
    ASSERT_TRUE(bridge);
    EXPECT_FALSE(bridge->callStaticVoid("noSuchMethod", "()V", {}, problem));
    // This is the error JNI itself raises when a method lookup fails. Until it is cleared, hardly
    // any other JNI call is allowed.
    EXPECT_NE(problem.find("NoSuchMethodError"), std::string::npos) << problem;
    // The next call works: nothing was left pending.
    EXPECT_EQ(bridge->callStaticInt("jumpLeisureSubject", "()I", {}, problem).has_value(), true) << problem;
}

TEST_F(JavaBridge, AProxyCallReachesCppWithItsArgumentsOnTheCallingThread) {
    std::string problem;
    std::vector<ProxyCall> calls;
    std::thread::id on;
    // No lock is needed around these captures: the call arrives on this thread, before callVoid
    // returns.
    JavaObject proxy = vm().makeProxy("com.veltis.Interface.NativeCallback", [&](const ProxyCall& c) {
        calls.push_back(c);
        on = std::this_thread::get_id();
    }, problem);
    ASSERT_TRUE(proxy) << problem;
    ASSERT_TRUE(proxy.callVoid("onResult", "(I)V", {7}, problem)) << problem;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "onResult");
    ASSERT_EQ(calls[0].args.size(), 1u);
    EXPECT_EQ(calls[0].args[0], 7);
    EXPECT_EQ(on, std::this_thread::get_id());
}

TEST_F(JavaBridge, AnAnswerFromAJavaThreadArrivesOnThatThread) {
    std::string problem;
    configureSdk(3, true, 0, 20);
    // The proxy's function writes from a Java thread while the test polls, so both sides take this
    // lock.
    std::mutex m;
    std::vector<std::int64_t> codes;
    std::thread::id on;
    JavaObject proxy = vm().makeProxy("com.veltis.Interface.NativeCallback", [&](const ProxyCall& c) {
        std::lock_guard lock(m);
        // An argument without a value is recorded as -1, which would fail the comparison with 3.
        codes.push_back(c.args.at(0).value_or(-1));
        on = std::this_thread::get_id();
    }, problem);
    auto bridge = vm().findClass("com.veltis.mini_game.JSBridge", problem);
    // JNI signatures spell class names with slashes, while findClass and makeProxy take them with
    // dots.
    ASSERT_TRUE(bridge->callStaticVoid("showVideo", "(Lcom/veltis/Interface/NativeCallback;)V", {proxy}, problem))
        << problem;
    // The lock is held only for each look at the list; keeping it between polls would block the
    // answer being waited for.
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(m);
        return !codes.empty();
    }));
    std::lock_guard lock(m);
    EXPECT_EQ(codes, std::vector<std::int64_t>{3});
    EXPECT_NE(on, std::this_thread::get_id());
}

TEST_F(JavaBridge, AProxysFunctionIsReleasedOnceJavaDropsIt) {
    std::string problem;
    auto held = std::make_shared<int>(0);  // what the proxy's function keeps alive
    const std::weak_ptr<int> watch = held;
    {
        // Moving the pointer in leaves the function as its only owner, so the weak pointer expires
        // exactly when the function is destroyed.
        JavaObject proxy = vm().makeProxy("com.veltis.Interface.NativeCallback",
                                          [held = std::move(held)](const ProxyCall&) { ++*held; }, problem);
        ASSERT_TRUE(proxy) << problem;
        vm().collectGarbage();
        EXPECT_FALSE(watch.expired()) << "the proxy is still held here";
    }
    // Asks for a collection on every poll, because one request does not guarantee that Java has
    // already let go of the proxy.
    EXPECT_TRUE(waitFor([&] {
        vm().collectGarbage();
        return watch.expired();
    }));
}

TEST_F(JavaBridge, AThreadOfOurOwnIsAttachedForItsCalls) {
    // The value tells the outcomes apart: -1 means the class was not found, -2 that the call
    // failed, and 1 is the configured result.
    std::atomic<int> channel{-1};
    configureSdk(1, true, 1, 10);
    std::thread t([&] {
        std::string problem;
        auto bridge = vm().findClass("com.veltis.mini_game.JSBridge", problem);
        if (bridge) channel = bridge->callStaticInt("jumpLeisureSubject", "()I", {}, problem).value_or(-2);
    });
    t.join();
    EXPECT_EQ(channel.load(), 1);
}

}  // namespace
