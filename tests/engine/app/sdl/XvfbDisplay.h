#pragma once

#include <sys/types.h>
#include <string>

namespace engine {

// A private X server for tests that need a real window: starts Xvfb on a free display
// (Xvfb picks it and reports it back), points DISPLAY at it, and stops it again.
class XvfbDisplay {
public:
    XvfbDisplay() = default;
    ~XvfbDisplay() { Stop(); }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // False, with the reason, when Xvfb is missing or does not come up.
    bool Start(std::string& error);
    void Stop();
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
    std::string savedDisplay_;
    bool hadDisplay_ = false;
    std::string savedDriver_;
    bool hadDriver_ = false;
};

}  // namespace engine
