/*
 * Starts an Xvfb process, learns its display number through a pipe, and points the environment at
 * it so that windows open there. Start saves the old variables only once the server has answered,
 * and Stop ends the process and puts them back. A non-empty display name marks that the
 * environment was changed, which lets Stop also clean up after a failed start.
 */
#include "engine/app/sdl/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

namespace {

// Reads the display number Xvfb writes once it accepts connections.
bool ReadDisplayNumber(int fd, std::string& number) {
    pollfd p{fd, POLLIN, 0};
    char buffer[32];
    while (number.find('\n') == std::string::npos) {
        // Waits up to ten seconds for each piece of output. The number may come in several reads,
        // so the loop goes on until the newline.
        if (poll(&p, 1, 10000) <= 0) {
            return false;
        }
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        number.append(buffer, static_cast<size_t>(n));
    }
    number.resize(number.find('\n'));
    return !number.empty();
}

// Keeps a variable that was unset distinct from one that was set to an empty value.
void Restore(const char* name, bool had, const std::string& value) {
    if (had) {
        setenv(name, value.c_str(), 1);
    } else {
        unsetenv(name);
    }
}

}  // namespace

bool XvfbDisplay::Start(std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = "pipe failed";
        return false;
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
        // Reached only if Xvfb could not be run. Unlike exit, _exit skips the handlers and buffers
        // copied from the test process.
        _exit(127);
    }
    // With the parent's write end closed, a child that dies gives end of file at once instead of a
    // full timeout.
    close(fds[1]);
    std::string number;
    const bool up = pid_ > 0 && ReadDisplayNumber(fds[0], number);
    close(fds[0]);
    if (!up) {
        error = "Xvfb did not start (is the xvfb package installed?)";
        Stop();
        return false;
    }
    name_ = ":" + number;
    const char* display = std::getenv("DISPLAY");
    hadDisplay_ = display != nullptr;
    savedDisplay_ = display != nullptr ? display : "";
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    hadDriver_ = driver != nullptr;
    savedDriver_ = driver != nullptr ? driver : "";
    setenv("DISPLAY", name_.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    return true;
}

void XvfbDisplay::Stop() {
    // Makes a second call harmless, and keeps kill from receiving -1, which would signal every
    // process it may reach.
    if (pid_ <= 0) {
        return;
    }
    kill(pid_, SIGTERM);
    // Collects the ended child so that it does not stay behind as a zombie.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    if (!name_.empty()) {
        Restore("DISPLAY", hadDisplay_, savedDisplay_);
        Restore("SDL_VIDEODRIVER", hadDriver_, savedDriver_);
        name_.clear();
    }
}

}  // namespace engine
