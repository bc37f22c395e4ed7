// The process's JVM for the tests of this folder (started once, with JNI checks on), and the
// settings of our stand-in native SDK.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/java/JavaVm.h"

namespace javatest {

inline platform::JavaVm& Jvm() {
    std::string problem;
    platform::JavaVm* vm = platform::JavaVm::start({{}, {"-Xcheck:jni"}}, problem);
    if (!vm) {
        ADD_FAILURE() << problem;
        std::abort();
    }
    return *vm;
}

// What the stand-in SDK answers (a code, and whether at all), its channel and its delay.
inline void ConfigureSdk(int answer, bool answers, int channel, int delayMs) {
    std::string problem;
    auto sim = Jvm().findClass("com.ridgeline.sim.SdkSimulation", problem);
    ASSERT_TRUE(sim) << problem;
    ASSERT_TRUE(sim->callStaticVoid("configure", "(IIII)V", {answer, answers ? 1 : 0, channel, delayMs}, problem))
        << problem;
}

// The SDK methods called since the last look, comma-separated.
inline std::string TakeSdkCalls() {
    std::string problem;
    auto sim = Jvm().findClass("com.ridgeline.sim.SdkSimulation", problem);
    if (!sim) return "?";
    return sim->callStaticString("takeCalls", "()Ljava/lang/String;", {}, problem).value_or("?");
}

// Polls `done` for up to `ms` of wall time (10 s unless said); the answers come from Java threads.
template <class Done>
bool WaitFor(Done&& done, int ms = 10000) {
    for (int i = 0; i < ms / 10; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

class WithJvm : public ::testing::Test {
protected:
    platform::JavaVm& vm() { return Jvm(); }

    void SetUp() override {
        configureSdk(1, true, 0, 20);
        takeSdkCalls();
    }

    void configureSdk(int answer, bool answers, int channel, int delayMs) {
        ConfigureSdk(answer, answers, channel, delayMs);
    }
    std::string takeSdkCalls() { return TakeSdkCalls(); }
    template <class Done>
    static bool waitFor(Done&& done, int ms = 10000) {
        return WaitFor(std::forward<Done>(done), ms);
    }
};

}  // namespace javatest
