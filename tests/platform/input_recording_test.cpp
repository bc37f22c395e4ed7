// A recorded session: what the pointer did and when other threads' answers ran, written and read
// back so that a replay sees the same thing on the same frame.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/MainThread.h"
#include "platform/trace/InputRecording.h"

using namespace platform;

namespace {

// The pointer samples of `frames` frames of uneven length.
std::vector<PointerSample> play(Engine& engine, const std::vector<float>& steps) {
    // The samples are read back from Input after each step, so entry i is what frame i + 1 showed
    // to the game. The last field is filled with a constant true, so comparing two runs says
    // nothing about it.
    std::vector<PointerSample> seen;
    for (float dt : steps) {
        engine.step(dt);
        Input& in = engine.service<Input>();
        seen.push_back({in.pointerHeld(), in.pointerPosition(), in.touchCount(), true});
    }
    return seen;
}

}  // namespace

// Runs one session from a script and a second from its recording, then compares them frame by
// frame. The steps add up to about 0.258 s, past the release at 0.2, so press, drag and release
// all fall inside the session.
TEST(InputRecording, AReplayGivesEveryFrameItsStepAndPointer) {
    const std::vector<float> steps = {0.016f, 0.033f, 0.0071f, 0.1f, 0.016f, 0.02f, 0.016f, 0.05f};
    Engine recorded;
    auto script = std::make_unique<ScriptedInput>();
    script->press(0.04, {100, 200});
    script->drag(0.05, {30, -10}, 0.1);
    script->release(0.2);
    recorded.service<Input>().setBackend(std::move(script));
    // The recorder is attached before the first step; attached later, it would miss the opening
    // frames and the step lists could not match.
    InputRecorder recorder(recorded, 42);
    const std::vector<PointerSample> original = play(recorded, steps);

    std::string problem;
    // Going through dump and parse, not just the Json value, also puts the number formatting to
    // the test: a float that lost digits as text would fail the exact comparison of steps below.
    const auto back = InputRecording::parse(Json::parse(recorder.recording().toJson().dump()), "r", problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(back->seed, 42u);
    EXPECT_EQ(back->steps, steps);  // bit for bit: a replay's clock must not drift
    EXPECT_LT(back->changes.size(), steps.size());  // only changes are kept

    Engine replayed;
    // The second engine gets its pointer from the parsed changes and, below, its frame times from
    // the parsed steps, so nothing of the script reaches it.
    replayed.service<Input>().setBackend(std::make_unique<RecordedInput>(replayed, back->changes));
    const std::vector<PointerSample> again = play(replayed, back->steps);
    ASSERT_EQ(again.size(), original.size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(again[i].down, original[i].down);
        EXPECT_EQ(again[i].position, original[i].position);
        EXPECT_EQ(again[i].touchCount, original[i].touchCount);
    }
    // Exact equality is fair here: both clocks add the same floats in the same order, so even the
    // rounding agrees.
    EXPECT_EQ(replayed.time().now, recorded.time().now);
}

// A schedule entry is a frame and the number of answers to run on it: {3, 1} lets one through on
// frame 3 and {5, 2} the other two on frame 5, which gives 3, 5, 5.
TEST(InputRecording, AnswersFromAnotherThreadRunOnTheirRecordedFrame) {
    Engine engine;
    auto& queue = engine.service<MainThreadQueue>();
    queue.setSchedule({{3, 1}, {5, 2}});
    std::vector<std::int64_t> ran;
    auto inbox = queue.inbox();
    // All three answers are in before the first frame; the schedule holds them back.
    std::thread other([&] {
        // The answers are posted from the other thread but run inside engine.step on this one, so
        // `ran` needs no lock.
        for (int i = 0; i < 3; ++i) inbox->run([&ran](Engine& e) { ran.push_back(e.time().frameCount); });
    });
    other.join();
    for (int i = 0; i < 6; ++i) engine.step();
    EXPECT_EQ(ran, (std::vector<std::int64_t>{3, 5, 5}));
}

TEST(InputRecording, ABrokenRecordingIsOneLine) {
    // The smallest useful recording: two steps, so valid frame numbers are 1 and 2, which is where
    // the upper bound in the messages below comes from.
    const auto good = Json::parse(R"({"recording": 1, "seed": 1, "screen": [540, 960], "steps": [0.016, 0.016],
        "pointer": [{"frame": 1, "down": false, "at": [0, 0], "touches": 0, "touch": true}], "arrivals": [[2, 1]]})");
    struct Case {
        const char* name;
        // The value at this path is replaced, or added when the key is not there yet, as with
        // "finger".
        const char* pointer;  // JSON pointer to change
        Json value;
        const char* says;
    };
    const Case cases[] = {
        {"another format", "/recording", 2, "$.recording: expected format 1"},
        {"no steps", "/steps", Json::array(), "$.steps: expected a list of 1 to"},
        {"a step of no time", "/steps/1", 0, "$.steps[1]: expected a frame time"},
        {"a step too long", "/steps/0", 5, "$.steps[0]: expected a frame time"},
        {"a change past the end", "/pointer/0/frame", 3, "$.pointer[0].frame: expected a whole number from 1 to 2"},
        {"a position that is not one", "/pointer/0/at", "here", "$.pointer[0].at: expected [x, y]"},
        {"an unknown key", "/pointer/0/finger", 1, "$.pointer[0].finger: unknown key"},
        {"a screen too small", "/screen/0", 2, "$.screen[0]: expected a whole number from 16"},
        {"an answer on frame 0", "/arrivals/0/0", 0, "$.arrivals[0][0]: expected a whole number from 1 to 2"},
        {"a negative seed", "/seed", -1, "$.seed: expected a whole number from 0"},
    };
    std::string problem;
    // The untouched document has to parse first; otherwise the cases below could fail for a reason
    // they share.
    ASSERT_TRUE(InputRecording::parse(good, "rec.json", problem)) << problem;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = good;
        doc[Json::json_pointer(c.pointer)] = c.value;
        problem.clear();
        EXPECT_FALSE(InputRecording::parse(doc, "rec.json", problem));
        // rfind with position 0 only matches at the start, so this is a prefix test: the expected
        // text may stop before the end of the message, as "from 16" does.
        EXPECT_EQ(problem.rfind(std::string("rec.json: ") + c.says, 0), 0u) << problem;
    }
}
