// A private virtual X display for tests that open real windows. Xvfb picks a free display
// number itself and tells us, so tests running at the same time never fight over one.
#pragma once

#include <string>

#include <sys/types.h>

class VirtualDisplay {
public:
    VirtualDisplay();  // starts Xvfb (up to three tries); started() says whether it came up
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    static bool available();  // Xvfb is installed
    bool started() const { return !name_.empty(); }
    const std::string& name() const { return name_; }  // e.g. ":3", for DISPLAY

private:
    void tryStart();

    pid_t pid_ = 0;
    std::string name_;
};
