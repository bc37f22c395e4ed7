#include "support/VirtualDisplay.h"

#include <cstdlib>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

bool VirtualDisplay::available() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

// One try: Xvfb writes its display number to the pipe once it is ready; an empty answer means it
// gave up (two servers starting at once may reach for the same free number).
void VirtualDisplay::tryStart() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char c;
    while (pid_ > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) {
        name_ = ":" + number;
    } else if (pid_ > 0) {
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
}

VirtualDisplay::VirtualDisplay() {
    for (int attempt = 0; attempt < 3 && !started(); ++attempt) tryStart();
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}
