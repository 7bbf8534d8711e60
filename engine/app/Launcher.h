#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/CommandLine.h"

namespace engine {

class InputSink;
class RenderSystem;
class World;
class WindowFrontEnd;

// What main() does: reads the flags, answers --help and --version, builds the world and its
// render system, sets up the first scene and runs it in a window or headless. Without a
// display, or when the window cannot open, it runs headless and says so. Exit status: 0 on
// success, 2 for a bad flag or bad data, 1 when something asked for could not be done (a
// screenshot).
class Launcher {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailure = 1;
    static constexpr int kExitUsage = 2;

    using SceneSetup = std::function<void(World&)>;
    // A setup that can fail on bad data: false with a one-line reason.
    using CheckedSceneSetup = std::function<bool(World&, std::string& error)>;

    Launcher(std::ostream& out, std::ostream& err);

    // The window front end; without one the game always runs headless.
    void SetWindowFrontEnd(WindowFrontEnd* window) { window_ = window; }
    // Fills the world before the first frame. When a checked setup fails, the run ends with
    // its reason and status 2 before any window opens.
    void SetSceneSetup(SceneSetup setup);
    void SetSceneSetup(CheckedSceneSetup setup) { sceneSetup_ = std::move(setup); }
    void SetInputSink(InputSink* input) { input_ = input; }
    // Replaces the check for a display (tests); the default looks at the environment.
    void SetDisplayProbe(std::function<bool()> probe) { hasDisplay_ = std::move(probe); }

    int Run(int argc, const char* const* argv);
    int Run(const std::vector<std::string_view>& args);

    // The options of the last Run.
    const CommandLine::Options& LaunchOptions() const { return options_; }

    // True when DISPLAY or WAYLAND_DISPLAY is set, or SDL_VIDEODRIVER names a driver.
    static bool EnvironmentHasDisplay();

private:
    enum class Mode { HEADLESS, WINDOW, OFFSCREEN };
    enum class WindowOutcome { RAN, FAILED, UNAVAILABLE };

    Mode ChooseMode();
    int RunWorld();
    WindowOutcome RunInWindow(Mode mode, World& world, RenderSystem& render, std::string& error);
    bool OpenWindow(Mode mode, std::string& error);
    void Report(std::string_view message);

    std::ostream& out_;
    std::ostream& err_;
    WindowFrontEnd* window_ = nullptr;
    CheckedSceneSetup sceneSetup_;
    InputSink* input_ = nullptr;
    std::function<bool()> hasDisplay_ = &Launcher::EnvironmentHasDisplay;
    CommandLine::Options options_;
};

}  // namespace engine
