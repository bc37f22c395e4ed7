// The window of a web page: SDL's canvas with a WebGL2 context (OpenGL ES 3.0 to the game). No X
// server stands behind it, so nothing can take it away from outside.
#include <SDL.h>
#include <GLES3/gl3.h>

#include "platform/render/gl/GlWindow.h"

namespace platform::gl {

std::unique_ptr<GlWindow> GlWindow::open(const RenderConfig& config, std::string* error) {
    // Returning null also destroys w, and the destructor undoes just the steps that had succeeded.
    auto fail = [&](const std::string& what) -> std::unique_ptr<GlWindow> {
        if (error) *error = "window: " + what + ": " + SDL_GetError();
        return nullptr;
    };
    std::unique_ptr<GlWindow> w(new GlWindow());
    // Makes SDL report mouse input as touch events too.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("SDL video did not start");
    w->videoStarted_ = true;
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before the loop.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The canvas's own antialiasing, when the browser gives it.
    for (int samples : {config.msaaSamples, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      config.width, config.height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
        if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_ || samples == 0) break;
        // The sample count is fixed when the window is made, so the next try needs a new one. A
        // pass with 0 samples leaves the loop earlier and keeps its window, which lets the checks
        // below tell a missing canvas from a missing context.
        if (w->window_) SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->window_) return fail("cannot open a " + std::to_string(config.width) + "x" + std::to_string(config.height) + " canvas");
    if (!w->context_) return fail("no WebGL2 context");
    SDL_GL_MakeCurrent(w->window_, w->context_);
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString may return null, which a std::string must not be assigned from.
    w->version_ = v ? v : "";
    return w;
}

// Takes down in reverse order of opening: the context belongs to the window, and the window to the
// video subsystem. Each step is tested because open() can give up halfway.
GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool GlWindow::lost() const { return xDisplay_ != nullptr; }  // never set in a page

// Measured in real pixels, not window units: on a high-density display a canvas 800 units wide may
// be 1600 pixels. It is asked afresh on each call, so a resize shows at once.
int GlWindow::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GlWindow::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void GlWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace platform::gl
