#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/CommandLine.h"

namespace engine {

class AudioBackend;
class ComponentRegistry;
class InputSink;
class RenderSystem;
class TemplateLibrary;
class World;
class WindowFrontEnd;
class WorldSystem;

// What main() does: reads the flags, answers --help and --version, builds the world with its
// engine systems (render, physics, input, audio) and its data layer (templates and scenes
// from the asset folder, with the engine's and the game's component types), lets the game set
// it up and runs it in a window or headless. Without a
// display, or when the window cannot open, it runs headless and says so. Exit status: 0 on
// success, 2 for a bad flag or bad data, 1 when something asked for could not be done (a
// screenshot).
class Launcher {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailure = 1;
    static constexpr int kExitUsage = 2;

    // Fills the world before the first frame. What it returns (may be null) lives as long as
    // the world: the game's own per-frame services.
    using SceneSetup = std::function<std::unique_ptr<WorldSystem>(World&)>;
    // Opens the sound device, or falls back to silence; unset or headless: always silent.
    using AudioOpener = std::function<std::unique_ptr<AudioBackend>()>;
    // Checks the data the flags name (a skeleton to view) before anything else is done or
    // said: false with a one-line reason ends the run with status 2.
    using OptionsCheck = std::function<bool(const CommandLine::Options&, std::string& error)>;
    // Registers the game's component types, after the engine's and before the scene set-up.
    using ComponentTypes = std::function<void(ComponentRegistry&)>;

    Launcher(std::ostream& out, std::ostream& err);

    // The window front end; without one the game always runs headless.
    void SetWindowFrontEnd(WindowFrontEnd* window) { window_ = window; }
    void SetSceneSetup(SceneSetup setup) { sceneSetup_ = std::move(setup); }
    void SetOptionsCheck(OptionsCheck check) { optionsCheck_ = std::move(check); }
    void SetAudioOpener(AudioOpener opener) { audioOpener_ = std::move(opener); }
    void SetComponentTypes(ComponentTypes types) { componentTypes_ = std::move(types); }
    // Replaces the world's own input feed (tests).
    void SetInputSink(InputSink* input) { input_ = input; }
    // Replaces the check for a display (tests); the default looks at the environment.
    void SetDisplayProbe(std::function<bool()> probe) { hasDisplay_ = std::move(probe); }

    int Run(int argc, const char* const* argv);
    int Run(const std::vector<std::string_view>& args);

    // The options of the last Run.
    const CommandLine::Options& LaunchOptions() const { return options_; }
    // The world's templates while Run runs (the scene set-up builds from them); null otherwise.
    TemplateLibrary* Templates() const { return templates_; }

    // True when DISPLAY or WAYLAND_DISPLAY is set, or SDL_VIDEODRIVER names a driver.
    static bool EnvironmentHasDisplay();

private:
    enum class Mode { HEADLESS, WINDOW, OFFSCREEN };
    enum class WindowOutcome { RAN, FAILED, UNAVAILABLE };

    Mode ChooseMode();
    int RunWorld(Mode mode);
    WindowOutcome RunInWindow(Mode mode, World& world, RenderSystem& render, InputSink* input,
                              std::string& error);
    bool OpenWindow(Mode mode, std::string& error);
    void Report(std::string_view message);

    std::ostream& out_;
    std::ostream& err_;
    WindowFrontEnd* window_ = nullptr;
    SceneSetup sceneSetup_;
    OptionsCheck optionsCheck_;
    AudioOpener audioOpener_;
    ComponentTypes componentTypes_;
    InputSink* input_ = nullptr;
    std::function<bool()> hasDisplay_ = &Launcher::EnvironmentHasDisplay;
    CommandLine::Options options_;
    TemplateLibrary* templates_ = nullptr;
};

}  // namespace engine
