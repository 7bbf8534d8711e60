/*
 * Takes a run from its arguments to an exit status. Run parses the flags, answers help and version
 * and lets the options check refuse, and only then picks a mode and builds the world. RunWorld
 * holds the world and its systems as locals, so they last exactly as long as the call. Window and
 * offscreen runs go through RunInWindow; if no window can be had and no screenshot was asked for,
 * control falls through to the headless loop. Callbacks, window and input sink have to be set
 * before Run to take part.
 */
#include "engine/app/Launcher.h"

#include <cstdlib>
#include <ostream>
#include <random>

#include "engine/app/AppInfo.h"
#include "engine/app/HeadlessLoop.h"
#include "engine/app/QuitSignal.h"
#include "engine/app/WindowFrontEnd.h"
#include "engine/app/WorldData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/storage/AppDataDir.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// A variable that is set but empty counts as not set.
bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// Joins two draws into one 64-bit seed.
uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) | device();
}

}  // namespace

Launcher::Launcher(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

bool Launcher::EnvironmentHasDisplay() {
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("SDL_VIDEODRIVER");
}

int Launcher::Run(int argc, const char* const* argv) {
    return Run(std::vector<std::string_view>(argv, argv + argc));
}

int Launcher::Run(const std::vector<std::string_view>& args) {
    std::string error;
    if (!CommandLine::Parse(args, options_, error)) {
        Report(error);
        return kExitUsage;
    }
    if (options_.showHelp) {
        out_ << CommandLine::Usage();
        return kExitOk;
    }
    if (options_.showVersion) {
        out_ << AppInfo::Version() << "\n";
        return kExitOk;
    }
    if (optionsCheck_ && !optionsCheck_(options_, error)) {
        Report(error);
        return kExitUsage;
    }
    return RunWorld(ChooseMode());
}

Launcher::Mode Launcher::ChooseMode() {
    // A screenshot needs a picture: without a window it is drawn offscreen.
    const bool screenshot = !options_.screenshotPath.empty();
    // With --headless the display is not probed at all, so a run that asked for no window prints
    // no notice about a missing display.
    if (!options_.headless && !hasDisplay_()) {
        Report(screenshot ? "no display; drawing offscreen"
                          : "no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless");
        return screenshot ? Mode::OFFSCREEN : Mode::HEADLESS;
    }
    if (options_.headless) {
        return screenshot ? Mode::OFFSCREEN : Mode::HEADLESS;
    }
    return Mode::WINDOW;
}

int Launcher::RunWorld(Mode mode) {
    uint64_t seed = options_.seed.value_or(0);
    // The logged number can be passed to --seed to start another run from the same seed.
    if (!options_.seed) {
        seed = FreshSeed();
        Log::Info("Random seed " + std::to_string(seed));
    }
    if (!options_.dataDir.empty()) {
        AppDataDir::SetOverride(options_.dataDir);
    }
    // The order of these locals matters. The systems refer to the world, the UI to the renderer
    // and the data layer to the physics layers, and locals are destroyed in reverse, so each goes
    // before what it was built on.
    World world(seed);
    NullRenderBackend nullBackend;
    RenderSystem render(world, &nullBackend);
    UISystem ui(world, render);
    PhysicsWorld2D physics(world);
    InputSystem inputSystem(world);
    InputFeed feed(inputSystem.State(), WindowFrontEnd::Settings{}.logicalSize.y);
    // An offscreen run is silent only if --headless was given or no opener is set; one chosen for
    // lack of a display still opens the audio device.
    const bool silent = mode == Mode::HEADLESS || options_.headless || !audioOpener_;
    AudioSystem audio(world, silent ? std::make_unique<NullAudioBackend>() : audioOpener_());
    WorldData data(world, physics.Layers(), AssetFiles(), componentTypes_);
    // The templates go with the world data at the end of the run.
    templates_ = &data.Templates();
    // Clears the member on every way out of this function. Being declared after data, it runs
    // before the library is destroyed, so Templates() does not dangle; game is declared later
    // still, so it is destroyed while the templates are still reachable.
    struct ForgetTemplates {
        TemplateLibrary*& templates;
        ~ForgetTemplates() { templates = nullptr; }
    } forgetTemplates{templates_};
    std::unique_ptr<WorldSystem> game = sceneSetup_ ? sceneSetup_(world) : nullptr;
    // Until this point, scene set-up included, SIGINT and SIGTERM keep whatever handling they had
    // before.
    QuitSignal::Install();
    if (mode != Mode::HEADLESS) {
        std::string error;
        InputSink* input = input_ != nullptr ? input_ : &feed;
        switch (RunInWindow(mode, world, render, input, error)) {
            case WindowOutcome::RAN:
                return kExitOk;
            case WindowOutcome::FAILED:
                Report(error);
                return kExitFailure;
            case WindowOutcome::UNAVAILABLE:
                Report("cannot open a window (" + error + "); running headless");
                break;
        }
    }
    // Headless: nobody looks, so no frame is built; the camera still answers conversions.
    render.SetFrameWanted(false);
    HeadlessLoop loop;
    loop.Run(world, options_.frames.value_or(HeadlessLoop::kNoLimit));
    return kExitOk;
}

bool Launcher::OpenWindow(Mode mode, std::string& error) {
    if (window_ == nullptr) {
        error = "this build has no window front end";
        return false;
    }
    WindowFrontEnd::Settings settings;
    settings.offscreen = mode == Mode::OFFSCREEN;
    if (window_->Open(settings, error)) {
        return true;
    }
    // Only a failed WINDOW attempt is worth a second try, since in OFFSCREEN mode the first one
    // already asked for this.
    if (mode == Mode::WINDOW && !options_.screenshotPath.empty()) {
        settings.offscreen = true;  // no window, but the picture can still be drawn
        return window_->Open(settings, error);
    }
    return false;
}

Launcher::WindowOutcome Launcher::RunInWindow(Mode mode, World& world, RenderSystem& render,
                                              InputSink* input, std::string& error) {
    const bool screenshot = !options_.screenshotPath.empty();
    if (!OpenWindow(mode, error)) {
        if (screenshot) {
            error = "cannot take the screenshot: " + error;
            return WindowOutcome::FAILED;  // headless would not do what was asked
        }
        return WindowOutcome::UNAVAILABLE;
    }
    WindowFrontEnd::RunSettings run;
    // "--screenshot a.png" alone runs 1 frame; adding "--frames 30" runs 30 and the picture shows
    // the last.
    run.frames = options_.frames.value_or(screenshot ? 1 : 0);
    run.screenshotPath = options_.screenshotPath;
    run.input = input;
    const bool ok = window_->Run(world, render, run, error);
    window_->Close();
    return ok ? WindowOutcome::RAN : WindowOutcome::FAILED;
}

void Launcher::Report(std::string_view message) {
    err_ << "eightlanes: " << message << "\n";
}

}  // namespace engine
