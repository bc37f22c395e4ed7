// The built game with --native-sdk jvm: the coin bonus tapped on the supply panel, through our
// Java side, as the trace tells it; and a JVM that cannot be found, which stops the run at once.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/Json.h"
#include "support/GameRun.h"

namespace {

// Plays the built game from the outside: each test passes a command line to runGame and judges the
// run by its exit status, its output() and, in the first test, the trace the game wrote. Input
// script, trace and the Java home that does not exist are all named under dir_. The order within
// the trace matters, because the first test follows one request to its answer and then to the
// coins it brought.
class NativeSdkRun : public GameRun {
protected:
    NativeSdkRun() : GameRun("native-sdk") {}

    // Reads the trace as one JSON value per line. A file that was never written gives an empty
    // list, as the first getline fails, so callers must check that they found their events.
    std::vector<platform::Json> Trace() const {
        std::vector<platform::Json> out;
        std::ifstream in(dir_ / "trace.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(platform::Json::parse(line));
        return out;
    }
};

TEST_F(NativeSdkRun, TheCoinBonusIsRequestedAnsweredOnTheMainThreadAndGranted0point1sLater) {
    std::ofstream(dir_ / "input.json") << R"([{"at": 1.0, "tap": "StartMenu/PlayButton"},
                                              {"at": 4.0, "tap": "GameMenu/SupplyPanel/CoinBonusButton"}])";
    // Headless frames go much faster than the Java side's threads; the panel waits for the answer.
    const std::string args = "--headless --seconds 30 --native-sdk jvm --sdk-answer succ --sdk-delay 0 --input '" +
                             (dir_ / "input.json").string() + "' --trace '" + (dir_ / "trace.jsonl").string() + "'";
    ASSERT_EQ(runGame(args, 60), 0) << output();
    // These point into the elements of `trace`, so that vector must stay alive and unchanged while
    // they are used.
    const platform::Json* request = nullptr;
    const platform::Json* answer = nullptr;
    const platform::Json* coins = nullptr;
    const auto trace = Trace();
    for (const auto& e : trace) {
        if (e["type"] == "sdk" && e["what"] == "request" && !request) request = &e;
        if (e["type"] == "sdk" && e["what"] == "answer" && !answer) answer = &e;
        // A Coin write counts only once the answer has been seen, so one made earlier cannot pass
        // for the bonus.
        if (e["type"] == "store" && e["key"] == "Coin" && answer && !coins) coins = &e;
    }
    ASSERT_TRUE(request && answer && coins) << output();
    EXPECT_EQ((*request)["method"], "showVideo");
    EXPECT_GE((*request)["t"].get<double>(), 4.0);
    EXPECT_EQ((*answer)["request"], (*request)["request"]);
    EXPECT_EQ((*answer)["state"], "SUCC");
    EXPECT_EQ((*answer)["thread"], "java") << "our Java side answers from a thread of its own";
    EXPECT_EQ((*answer)["delivered"], true);
    EXPECT_EQ((*answer)["delivered_on"], "main");
    EXPECT_EQ((*coins)["value"], 100);
    // The tolerance is a frame and a half at 60 frames a second, 0.025 s, so a gap from 0.075 to
    // 0.125 s passes.
    EXPECT_NEAR((*coins)["t"].get<double>() - (*answer)["t"].get<double>(), 0.1, 1.5 / 60);
}

TEST_F(NativeSdkRun, AJvmThatCannotBeFoundIsOneLineAndStatusTwo) {
    const char* old = std::getenv("JAVA_HOME");
    // Copied because setenv may invalidate what getenv returned; afterwards `old` only tells
    // whether the variable was set.
    const std::string saved = old ? old : "";
    ::setenv("JAVA_HOME", (dir_ / "no-jdk").c_str(), 1);
    const int status = runGame("--headless --seconds 2 --native-sdk jvm", 30);
    if (old) ::setenv("JAVA_HOME", saved.c_str(), 1);
    else ::unsetenv("JAVA_HOME");
    EXPECT_EQ(status, 2);
    const std::string out = output();
    // One newline in the whole output means the reason is all the run printed.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("--native-sdk jvm: no JVM library found"), std::string::npos) << out;
    EXPECT_NE(out.find("JAVA_HOME"), std::string::npos) << out;
}

}  // namespace
