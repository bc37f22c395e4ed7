// Window and context creation. A screenshot run without a display falls back to SDL's offscreen
// driver (EGL), so screenshots need no X server.
#include "platform/render/gl/GlWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <GLES3/gl3.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace platform::gl {
namespace {

bool displayAvailable() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// X reports a drawing call on a window that is gone as an error, and Xlib's own handler prints
// it and ends the process. The window going away is a close like any other: note it and go on.
std::atomic<bool> windowGone{false};
std::atomic<XID> ourWindow{0};
std::atomic<int> glxRequests{-1};  // the GL extension's request code on this display
XErrorHandler previousHandler = nullptr;

int onXError(Display* display, XErrorEvent* e) {
    // A core error about a window, or any (a GL extension's, say) about ours.
    const XID window = ourWindow;
    if (e->error_code == BadWindow || e->error_code == BadDrawable || (window && e->resourceid == window) ||
        e->request_code == glxRequests) {
        windowGone = true;
        return 0;
    }
    return previousHandler ? previousHandler(display, e) : 0;
}

// The X display of the window, when it is on X (and the window's id noted for the handler).
Display* x11Display(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    ourWindow = info.info.x11.window;
    int major = 0, event = 0, error = 0;
    if (XQueryExtension(info.info.x11.display, "GLX", &major, &event, &error)) glxRequests = major;
    return info.info.x11.display;
}

void setAttributes(int samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::open(const RenderConfig& config, std::string* error) {
    auto fail = [&](const std::string& what) -> std::unique_ptr<GlWindow> {
        if (error) *error = "window: " + what + ": " + SDL_GetError();
        return nullptr;
    };
    std::unique_ptr<GlWindow> w(new GlWindow());
    if (config.offscreen || (config.screenshot && !displayAvailable()))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("SDL video did not start");
    w->videoStarted_ = true;
    // From before the window exists: it may be taken away while it opens.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string_view(driver) == "x11") {
        windowGone = false;
        XErrorHandler previous = XSetErrorHandler(onXError);
        if (previous != onXError) previousHandler = previous;
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    for (int samples : {config.msaaSamples, 0}) {
        setAttributes(samples);
        w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      config.width, config.height, flags);
        if (w->window_ && !w->xDisplay_) w->xDisplay_ = x11Display(w->window_);
        if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_ || samples == 0) break;
        if (w->window_) SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        w->xDisplay_ = nullptr;
    }
    if (!w->window_) return fail("cannot open a " + std::to_string(config.width) + "x" + std::to_string(config.height) + " window");
    if (!w->context_) return fail("no OpenGL ES 3.0 context");
    SDL_GL_MakeCurrent(w->window_, w->context_);
    SDL_GL_SetSwapInterval(config.vsync && !config.screenshot ? 1 : 0);  // may answer -1 under Xvfb: no harm
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    w->version_ = v ? v : "";
    return w;
}

GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // What X answers to the window's last requests arrives here, while our handler still
    // takes it (destroying a window that was taken away is refused, and that is fine).
    if (xDisplay_) XSync(static_cast<Display*>(xDisplay_), False);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);  // puts X's handler back
}

bool GlWindow::lost() const { return xDisplay_ && windowGone; }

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
