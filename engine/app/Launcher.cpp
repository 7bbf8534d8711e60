#include "engine/app/Launcher.h"

#include <cstdlib>
#include <ostream>
#include <random>

#include "engine/app/AppInfo.h"
#include "engine/app/HeadlessLoop.h"
#include "engine/app/QuitSignal.h"
#include "engine/app/WindowFrontEnd.h"
#include "engine/log/Log.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) | device();
}

}  // namespace

Launcher::Launcher(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

void Launcher::SetSceneSetup(SceneSetup setup) {
    sceneSetup_ = [setup = std::move(setup)](World& world, std::string&) {
        if (setup) {
            setup(world);
        }
        return true;
    };
}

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
    return RunWorld();
}

Launcher::Mode Launcher::ChooseMode() {
    // A screenshot needs a picture: without a window it is drawn offscreen.
    const bool screenshot = !options_.screenshotPath.empty();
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

int Launcher::RunWorld() {
    const uint64_t seed = options_.seed ? *options_.seed : FreshSeed();
    World world(seed);
    NullRenderBackend nullBackend;
    RenderSystem render(world, &nullBackend);
    std::string setupError;
    if (sceneSetup_ && !sceneSetup_(world, setupError)) {
        Report(setupError);
        return kExitUsage;
    }
    // Bad data ends the run before anything else is said about it.
    if (!options_.seed) {
        Log::Info("Random seed " + std::to_string(seed));
    }
    const Mode mode = ChooseMode();
    QuitSignal::Install();
    if (mode != Mode::HEADLESS) {
        std::string error;
        switch (RunInWindow(mode, world, render, error)) {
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
    if (mode == Mode::WINDOW && !options_.screenshotPath.empty()) {
        settings.offscreen = true;  // no window, but the picture can still be drawn
        return window_->Open(settings, error);
    }
    return false;
}

Launcher::WindowOutcome Launcher::RunInWindow(Mode mode, World& world, RenderSystem& render,
                                              std::string& error) {
    const bool screenshot = !options_.screenshotPath.empty();
    if (!OpenWindow(mode, error)) {
        if (screenshot) {
            error = "cannot take the screenshot: " + error;
            return WindowOutcome::FAILED;  // headless would not do what was asked
        }
        return WindowOutcome::UNAVAILABLE;
    }
    WindowFrontEnd::RunSettings run;
    run.frames = options_.frames.value_or(screenshot ? 1 : 0);
    run.screenshotPath = options_.screenshotPath;
    run.input = input_;
    const bool ok = window_->Run(world, render, run, error);
    window_->Close();
    return ok ? WindowOutcome::RAN : WindowOutcome::FAILED;
}

void Launcher::Report(std::string_view message) {
    err_ << "eightlanes: " << message << "\n";
}

}  // namespace engine
