// The windowed loop. Real frames use the measured frame time (capped so a stall does not throw
// the simulation far ahead); screenshot runs use the fixed frame time so a shot is repeatable.
#include "platform/render/WindowLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

int fail(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    return 2;
}

int shoot(Engine& engine, Renderer& renderer, const RenderConfig& config) {
    while (engine.time().now < config.screenshotAt - 1e-9) {
        if (renderer.pollEvents()) return 0;
        engine.step();
        if (!engine.lastError().empty()) return 2;
    }
    // The frame at (or past) the requested time; at time 0 that is the first frame.
    if (engine.time().frameCount == 0) engine.step();
    std::string error;
    if (!renderer.saveScreenshot(*config.screenshot, &error)) return fail(error);
    return 0;
}

int play(Engine& engine, Renderer& renderer) {
    auto last = Clock::now();
    while (!renderer.pollEvents()) {
        const auto frameStart = Clock::now();
        const float dt = std::clamp(std::chrono::duration<float>(frameStart - last).count(), 1e-4f, 0.1f);
        last = frameStart;
        engine.step(dt);
        if (!engine.lastError().empty()) return 2;
        renderer.present();
        const int fps = std::max(engine.time().targetFrameRate, 1);
        std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(1.0 / fps)));
    }
    return 0;
}

}  // namespace

int runWindowed(Engine& engine, const RenderConfig& config) {
    Renderer& renderer = engine.service<Renderer>();
    std::string error;
    if (!renderer.openWindow(config, &error)) return fail(error);
    return config.screenshot ? shoot(engine, renderer, config) : play(engine, renderer);
}

}  // namespace platform
