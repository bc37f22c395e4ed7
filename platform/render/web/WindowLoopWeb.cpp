// The frame loop of a web page: the browser calls one frame per display refresh and gets control
// back after each. The loop pauses (sound included) while the page is hidden and restarts the
// clock on its return, so the game does not jump ahead. When the run ends the page hears the
// exit status.
#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/input/SdlInputBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/WindowLoop.h"
#include "platform/store/SettingsStore.h"
#include "platform/core/web/PageBridge.h"

namespace platform {
namespace {

struct WebLoop {
    Engine& engine;
    Renderer& renderer;
    FrameCheck afterFrame;
    RunEnd end;
    FrameTimer timer;
};

WebLoop* running = nullptr;  // the one loop of the page

double nowSeconds() { return emscripten_get_now() / 1000.0; }

void finish(int status) {
    emscripten_cancel_main_loop();
    WebLoop* loop = running;
    const int code = loop->end ? loop->end(status) : status;
    ridgeline_page_run_ended(code);
}

void frame() {
    WebLoop& loop = *running;
    const float dt = loop.timer.next(nowSeconds());
    if (loop.renderer.pollEvents()) return finish(0);
    loop.engine.step(dt);
    if (!loop.engine.lastError().empty()) return finish(2);  // the loader's line is in the log
    if (loop.afterFrame)
        if (const auto status = loop.afterFrame()) return finish(*status);
    loop.renderer.present();
    ridgeline_page_frame_done(static_cast<double>(loop.engine.time().frameCount), loop.engine.time().now);
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!running) return EM_FALSE;
    if (e->hidden) {
        running->engine.log().line("page: hidden; paused");
        emscripten_pause_main_loop();
        ridgeline_page_audio_pause(1);
    } else {
        // Count from here, as if the frame before the pause had just ended.
        running->timer.resume(nowSeconds() - 1.0 / std::max(running->engine.time().targetFrameRate, 1));
        running->engine.log().line("page: back; resumed");
        ridgeline_page_audio_pause(0);
        emscripten_resume_main_loop();
    }
    return EM_TRUE;
}

}  // namespace

// The page may read the saved progress (a stored value, 0 when the key was never written).
extern "C" EMSCRIPTEN_KEEPALIVE int ridgeline_page_stored(const char* key) {
    return running ? running->engine.store().get(key) : 0;
}

// The page turned (or its window changed size): the canvas takes the new size in CSS pixels and
// the game lays itself out again for it from the next frame, as a desktop window does.
extern "C" EMSCRIPTEN_KEEPALIVE void ridgeline_page_resize(int width, int height) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!running || !window) return;
    SDL_SetWindowSize(window, std::clamp(width, 16, 8192), std::clamp(height, 16, 8192));
    running->engine.log().line("page: resized to " + std::to_string(width) + "x" + std::to_string(height));
}

int runWindowed(Engine& engine, const RenderConfig& config, const FrameCheck& afterFrame, const RunEnd& end) {
    const auto stop = [&end](int status) { return end ? end(status) : status; };
    if (config.screenshot) {
        std::fprintf(stderr, "screenshot: the page takes no screenshots of its own; use the browser's\n");
        return stop(2);
    }
    Renderer& renderer = engine.service<Renderer>();
    std::string error;
    if (!renderer.openWindow(config, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return stop(2);
    }
    Input& input = engine.service<Input>();
    if (!input.backend()) input.setBackend(std::make_unique<SdlInputBackend>(engine.screen()));
    running = new WebLoop{engine, renderer, afterFrame, end, FrameTimer(nowSeconds())};
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    ridgeline_page_loop_started();
    // Never returns: the stack below is dropped (without destructors) and the browser calls
    // frame() from now on. Everything it needs lives in `running` or in main's frame.
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}

}  // namespace platform
