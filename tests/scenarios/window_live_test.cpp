// The game in a real window on a virtual X display, handled as a desktop would: closed from the
// window manager, taken away by force, ended with Escape, hidden and unfocused (the game pauses
// and resumes where it was).
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/GameRun.h"
#include "support/VirtualDisplay.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Waits for `done` up to a generous bound (a slow machine still passes); false on giving up.
bool eventually(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

class LiveWindow : public GameRun {
protected:
    LiveWindow() : GameRun("window") {}

    void SetUp() override {
        if (!VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
        GameRun::SetUp();
        display_ = std::make_unique<VirtualDisplay>();
        ASSERT_TRUE(display_->started()) << "Xvfb did not start";
        x_ = XOpenDisplay(display_->name().c_str());
        ASSERT_NE(x_, nullptr);
    }
    void TearDown() override {
        if (game_ > 0) {
            ::kill(game_, SIGKILL);
            ::waitpid(game_, nullptr, 0);
        }
        if (x_) XCloseDisplay(x_);
        display_.reset();
        GameRun::TearDown();
    }

public:  // for the cases' actions
    // Starts the game in a window with a trace, and waits until its window shows and a frame ran
    // (the trace of an earlier run is removed first, so its lines cannot answer for this one).
    void start() {
        std::filesystem::remove(trace());
        const std::string cmd = "exec '" + std::string(RIDGELINE_BINARY) + "' --window 540x960 --data-dir '" +
                                (dir_ / "data").string() + "' --trace '" + trace().string() + "' >'" +
                                (dir_ / "out.txt").string() + "' 2>&1 </dev/null";
        game_ = ::fork();
        if (game_ == 0) {
            ::setenv("DISPLAY", display_->name().c_str(), 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            // The GL driver's own allocations at exit are not ours to chase under the leak checker.
            ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ASSERT_TRUE(eventually([&] { return (window_ = find(DefaultRootWindow(x_))) != 0; })) << output();
        ASSERT_TRUE(eventually([&] { return traceHas("window: 540x960, the picture 540x960"); })) << output();
    }
    // The game's exit status once it ends by itself; -1 when it does not.
    int exitStatus() {
        int status = 0;
        const bool ended = eventually([&] { return ::waitpid(game_, &status, WNOHANG) == game_; });
        if (!ended) return -1;
        game_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    Window find(Window w) {
        char* name = nullptr;
        if (XFetchName(x_, w, &name) && name) {
            const bool ours = std::strcmp(name, "Ridgeline") == 0;
            XFree(name);
            XWindowAttributes a;
            if (ours && XGetWindowAttributes(x_, w, &a) && a.map_state == IsViewable) return w;
        }
        Window root, parent, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(x_, w, &root, &parent, &children, &n)) return 0;
        Window found = 0;
        for (unsigned i = 0; i < n && !found; ++i) found = find(children[i]);
        if (children) XFree(children);
        return found;
    }

    void closeFromWindowManager() {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window_;
        e.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(x_, window_, False, NoEventMask, &e);
        XSync(x_, False);
    }
    void pressEscape() {
        XEvent e{};
        e.xkey.type = KeyPress;
        e.xkey.display = x_;
        e.xkey.window = window_;
        e.xkey.root = DefaultRootWindow(x_);
        e.xkey.keycode = XKeysymToKeycode(x_, XK_Escape);
        e.xkey.same_screen = True;
        XSendEvent(x_, window_, True, KeyPressMask, &e);
        e.xkey.type = KeyRelease;
        XSendEvent(x_, window_, True, KeyReleaseMask, &e);
        XSync(x_, False);
    }
    void focus(bool in) {
        XEvent e{};
        e.xfocus.type = in ? FocusIn : FocusOut;
        e.xfocus.display = x_;
        e.xfocus.window = window_;
        e.xfocus.mode = NotifyNormal;
        e.xfocus.detail = NotifyNonlinear;
        XSendEvent(x_, window_, False, FocusChangeMask, &e);
        XSync(x_, False);
    }

    fs::path trace() const { return dir_ / "trace.jsonl"; }
    std::vector<std::string> traceLines() const {
        std::ifstream in(trace());
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    bool traceHas(const std::string& fragment) const {
        for (const auto& l : traceLines())
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
    // "frame" and "t" of the first trace line holding `fragment`.
    std::string clockOf(const std::string& fragment) const {
        for (const auto& l : traceLines())
            if (l.find(fragment) != std::string::npos) {
                const std::size_t t = l.find("\"t\":"), type = l.find(",\"type\"");
                return l.substr(t, type - t);
            }
        return "";
    }

    std::unique_ptr<VirtualDisplay> display_;
    Display* x_ = nullptr;
    Window window_ = 0;
    pid_t game_ = 0;
};

TEST_F(LiveWindow, ClosingFromOutsideOrEscapeEndsTheRunCleanly) {
    struct Case {
        const char* name;
        std::function<void(LiveWindow&)> act;
    };
    const Case cases[] = {
        {"closed from the window manager", [](LiveWindow& w) { w.closeFromWindowManager(); }},
        {"taken away by force", [](LiveWindow& w) { XDestroyWindow(w.x_, w.window_), XSync(w.x_, False); }},
        {"Escape", [](LiveWindow& w) { w.pressEscape(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        c.act(*this);
        EXPECT_EQ(exitStatus(), 0) << output();
        EXPECT_EQ(output().find("X Error"), std::string::npos) << output();
    }
}

TEST_F(LiveWindow, HiddenOrUnfocusedPausesAndResumesWhereItWas) {
    struct Case {
        const char* name;
        std::function<void(LiveWindow&)> away, back;
    };
    const Case cases[] = {
        {"hidden", [](LiveWindow& w) { XUnmapWindow(w.x_, w.window_), XSync(w.x_, False); },
         // Shown again and, as a window manager does, given the focus.
         [](LiveWindow& w) { XMapWindow(w.x_, w.window_), XSync(w.x_, False), w.focus(true); }},
        {"unfocused", [](LiveWindow& w) { w.focus(false); }, [](LiveWindow& w) { w.focus(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        c.away(*this);
        ASSERT_TRUE(eventually([&] { return traceHas("paused"); })) << output();
        // Time passes away from the game; it steps no frame of it.
        std::this_thread::sleep_for(1s);
        c.back(*this);
        ASSERT_TRUE(eventually([&] { return traceHas("resumed"); })) << output();
        const std::string paused = clockOf("paused"), resumed = clockOf("resumed");
        EXPECT_FALSE(paused.empty());
        EXPECT_EQ(paused, resumed) << "simulated time or frames moved while away";
        closeFromWindowManager();
        EXPECT_EQ(exitStatus(), 0) << output();
    }
}

}  // namespace
