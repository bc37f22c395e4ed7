// The windowed loop. Real frames use the measured frame time (capped so a stall does not throw
// the simulation far ahead); screenshot runs use the fixed frame time so a shot is repeatable.
#include "platform/render/WindowLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/WindowSide.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

int fail(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    return 2;
}

// One frame's verdict: an exit status when the run must end here.
std::optional<int> verdict(Engine& engine, const FrameCheck& afterFrame) {
    if (!engine.lastError().empty()) return 2;  // the loader's line is in the log already
    return afterFrame ? afterFrame() : std::nullopt;
}

int shoot(Engine& engine, Renderer& renderer, const RenderConfig& config, const FrameCheck& afterFrame) {
    // The frame at (or past) the requested time, paused frames counted; at time 0 the first frame.
    while (engine.time().frameCount == 0 || engine.time().clock < config.screenshotAt - 1e-9) {
        if (renderer.pollEvents()) return fail("screenshot: the window was closed before the frame was drawn");
        engine.step();
        if (const auto status = verdict(engine, afterFrame)) return *status;
    }
    std::string error;
    if (!renderer.saveScreenshot(*config.screenshot, &error)) return fail(error);
    return 0;
}

double seconds(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

int play(Engine& engine, Renderer& renderer, const FrameCheck& afterFrame) {
    FrameTimer timer(seconds(Clock::now()));
    FramePacer pacer(seconds(Clock::now()));
    bool paused = false;
    while (!renderer.pollEvents()) {
        if (!renderer.windowActive()) {
            if (!paused) engine.log().line("window: hidden or unfocused; paused");
            paused = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        const auto frameStart = Clock::now();
        if (paused) {
            engine.log().line("window: back; resumed");
            paused = false;
            // Count from here, as if the frame before the pause had just ended.
            timer.resume(seconds(frameStart) - 1.0 / std::max(engine.time().targetFrameRate, 1));
            pacer.resume(seconds(frameStart));
        }
        engine.step(timer.next(seconds(frameStart)));
        if (const auto status = verdict(engine, afterFrame)) return *status;
        renderer.present();
        const double due = pacer.next(seconds(Clock::now()), 1.0 / std::max(engine.time().targetFrameRate, 1));
        std::this_thread::sleep_until(Clock::time_point(
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(due))));
    }
    return 0;
}

int run(Engine& engine, const RenderConfig& config, const FrameCheck& afterFrame) {
    Renderer& renderer = engine.service<Renderer>();
    std::string error;
    if (!renderer.openWindow(config, &error)) return fail(error);
    const Screen& picture = engine.screen();
    engine.log().line("window: " + std::to_string(renderer.width()) + "x" + std::to_string(renderer.height()) +
                      ", the picture " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                      " at (" + std::to_string(picture.left) + ", " + std::to_string(picture.top) + ")");
    Input& input = engine.service<Input>();
    if (!input.backend()) input.setBackend(windowSide(nullptr)->makeInput(engine.screen()));
    return config.screenshot ? shoot(engine, renderer, config, afterFrame) : play(engine, renderer, afterFrame);
}

}  // namespace

int runWindowed(Engine& engine, const RenderConfig& config, const FrameCheck& afterFrame, const RunEnd& end) {
    const int status = run(engine, config, afterFrame);
    return end ? end(status) : status;
}

}  // namespace platform
