#pragma once

namespace engine {

// Lets Ctrl-C and termination requests end the frame loop cleanly (the frame finishes, the
// world shuts down, nothing is cut off mid-write) instead of killing the process.
class QuitSignal {
public:
    // Installs the handlers for SIGINT and SIGTERM.
    static void Install();
    static bool Raised();
    // Asks the frame loop to end after the current frame, as a signal would.
    static void Request();
    static void Reset();
};

}  // namespace engine
