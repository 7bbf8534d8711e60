/*
 * Shows a world in an SDL window and drives it from a frame loop. Open builds the chain of
 * subsystems, window, renderer and render backend, and Close takes it down in reverse. Run lends
 * the backend to the render system; on each pass it drains SDL's events into the input sink, turns
 * elapsed time into a number of fixed steps, advances the world and presents the picture. Run
 * needs a successful Open first. Pointer and pad state lives in the object between events, so
 * presses and releases can be paired.
 */
#include "engine/app/sdl/SdlWindowFrontEnd.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "engine/app/FixedStepTimer.h"
#include "engine/app/QuitSignal.h"
#include "engine/input/InputSink.h"
#include "engine/input/sdl/SdlKeyMap.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// SDL keeps just the latest error text, so callers build this message before making further SDL
// calls such as those in Close.
std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

}  // namespace

// Defined here, where SdlRenderBackend is a complete type: the header only forward-declares it,
// and the unique_ptr member needs its destructor.
SdlWindowFrontEnd::SdlWindowFrontEnd() = default;

SdlWindowFrontEnd::~SdlWindowFrontEnd() {
    Close();
}

bool SdlWindowFrontEnd::Open(const Settings& settings, std::string& error) {
    // Reopening starts from nothing: an earlier window and its subsystems are released first.
    Close();
    settings_ = settings;
    // The game reads the mouse as a finger itself; touches must not come back as clicks.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (settings.offscreen) {
        // Override priority is needed because a hint of normal priority loses to an environment
        // variable that names another driver.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // the environment's choice, or SDL's default
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SdlError("cannot start video");
        return false;
    }
    // Records that the start succeeded, so that Close quits exactly what was started; SDL counts
    // subsystem starts, and each needs its own quit.
    sdlStarted_ = true;
    // Game controllers are a bonus: without the subsystem the game plays on.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        padsStarted_ = true;
    }
    const Uint32 flags = settings.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, static_cast<int>(settings.windowSize.x),
                               static_cast<int>(settings.windowSize.y), flags);
    if (window_ == nullptr) {
        // The message is taken before Close, whose SDL calls could replace the error text.
        error = SdlError("cannot create the window");
        Close();
        return false;
    }
    const Uint32 rendererFlags =
        settings.offscreen ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags);
    // Without an accelerated renderer the window falls back to software drawing. That one has no
    // vsync, and the loop in Run is then paced by its own delay.
    if (renderer_ == nullptr && !settings.offscreen) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        error = SdlError("cannot create a renderer");
        Close();
        return false;
    }
    // From here on SDL scales and letterboxes the drawing and converts mouse positions to logical
    // pixels, which HandlePointer relies on.
    SDL_RenderSetLogicalSize(renderer_, static_cast<int>(settings.logicalSize.x),
                             static_cast<int>(settings.logicalSize.y));
    backend_ = std::make_unique<SdlRenderBackend>(renderer_, settings.logicalSize);
    // A button or finger held when the previous window closed must not count as still down.
    mouseDown_ = false;
    touches_ = PointerIds{};
    return true;
}

// Releases in reverse order of creation: pads before their subsystem, the backend before the
// renderer it draws with, the renderer before its window, and video last. Each step checks its own
// handle or flag and clears it, so this may run twice or after an Open that stopped halfway.
void SdlWindowFrontEnd::Close() {
    CloseControllers();
    if (padsStarted_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        padsStarted_ = false;
    }
    backend_.reset();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (sdlStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        sdlStarted_ = false;
    }
}

bool SdlWindowFrontEnd::Run(World& world, RenderSystem& render, const RunSettings& settings,
                            std::string& error) {
    if (renderer_ == nullptr) {
        error = "the window is not open";
        return false;
    }
    quit_ = false;
    // The caller's backend is put back before returning, because ours is destroyed by Close and
    // the render system must not keep pointing at it.
    RenderBackend* previous = render.Backend();
    render.SetBackend(backend_.get());
    FixedStepTimer timer(world.Time().FixedStep(), kMaxStepsPerFrame);
    // The speed is read once here, so a SetSpeed during the loop takes effect at the next Run.
    timer.SetSpeed(speed_);
    uint64_t done = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    // The count in done is of world steps, not of presented pictures. With a limit of 10 and three
    // steps per pass it goes 3, 6, 9, 10.
    while (!quit_ && !QuitSignal::Raised() && (settings.frames == 0 || done < settings.frames)) {
        PumpEvents(settings.input);
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed =
            static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = now;
        // Offscreen nobody watches the clock: one step per frame, back to back.
        const int steps = settings_.offscreen ? 1 : timer.Advance(elapsed);
        // No step is due yet, so sleep instead of spinning. The cast drops fractions of a
        // millisecond: 0.0047 s waits 4 ms, and a pass that wakes early just comes round again.
        if (steps == 0) {
            SDL_Delay(static_cast<Uint32>(timer.UntilNextStep() * 1000.0));
            continue;
        }
        done = StepFrames(world, render, steps, done, settings.frames);
        SDL_RenderPresent(renderer_);
    }
    bool ok = true;
    if (!settings.screenshotPath.empty()) {
        ok = SaveScreenshot(render, settings.screenshotPath, error);
    }
    render.SetBackend(previous);
    return ok;
}

// Runs up to the given number of world steps and returns the new total, stopping at the limit; a
// limit of 0 means none. For example, with 3 steps, 8 done and a limit of 10, the first step is
// not drawn, the second reaches 10 and is drawn, and the third is dropped.
uint64_t SdlWindowFrontEnd::StepFrames(World& world, RenderSystem& render, int steps, uint64_t done,
                                       uint64_t limit) {
    // Only the last step of a shown frame builds and draws the picture.
    for (int i = 0; i < steps; ++i) {
        // Reaching the limit also counts as last, otherwise the run's final step would go by
        // without a picture.
        const bool last = i == steps - 1 || (limit != 0 && done + 1 >= limit);
        render.SetFrameWanted(last);
        world.Step();
        ++done;
        if (last) {
            break;
        }
    }
    render.SetFrameWanted(true);
    return done;
}

bool SdlWindowFrontEnd::SaveScreenshot(RenderSystem& render, const std::string& path,
                                       std::string& error) {
    // The shown frame is gone after presenting; draw the last list again and read it back.
    backend_->Draw(render.LastList());
    backend_->DrawOverlay(render.LastOverlay());
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    // SDL reports the viewport in logical units, while the pixels are read in output units, so the
    // size is scaled back and rounded. A 1280 by 720 picture at scale 1.5 gives 1920 by 1080.
    const int width = static_cast<int>(static_cast<float>(viewport.w) * scaleX + 0.5f);
    const int height = static_cast<int>(static_cast<float>(viewport.h) * scaleY + 0.5f);
    std::vector<Uint32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    // A row is width times 4 bytes, as ARGB8888 takes four bytes per pixel. The null rectangle
    // reads the whole viewport.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             width * 4) != 0) {
        error = "cannot save screenshot " + path + ": " + SDL_GetError();
        return false;
    }
    // The surface borrows the pixel memory without copying it, so the vector has to outlive the
    // surface.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ARGB8888);
    const bool saved = surface != nullptr && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) {
        error = "cannot save screenshot " + path + ": " + IMG_GetError();
    }
    // Freeing a null surface does nothing, so the failed case needs no branch.
    SDL_FreeSurface(surface);
    return saved;
}

// Empties the queue before the frame's steps run, so the world steps after the sink has heard the
// newest input. The sink may be null.
void SdlWindowFrontEnd::PumpEvents(InputSink* input) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event, input);
    }
}

void SdlWindowFrontEnd::HandleEvent(const SDL_Event& event, InputSink* input) {
    switch (event.type) {
        case SDL_QUIT:
            // The flag ends the loop in Run after the current pass; the sink is told as well.
            quit_ = true;
            if (input != nullptr) {
                input->OnQuit();
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event, input);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (input != nullptr) {
                HandleController(event, *input);
            }
            break;
        case SDL_MOUSEWHEEL:
            // Wheel events that SDL made from touches are dropped, as in HandlePointer.
            if (input != nullptr && event.wheel.which != SDL_TOUCH_MOUSEID) {
                // With flipped ("natural") scrolling SDL reports the opposite sign, so it is
                // turned back: a flipped 2 is passed on as -2.
                const int steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                                  : event.wheel.y;
                input->OnWheel(steps);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            if (input != nullptr) {
                HandlePointer(event, *input);
            }
            break;
        default:
            break;
    }
}

void SdlWindowFrontEnd::HandleKey(const SDL_Event& event, InputSink* input) {
    const SDL_Keycode code = event.key.keysym.sym;
    const bool down = event.type == SDL_KEYDOWN;
    // Tested before F11, so holding that key does not flip the window back and forth.
    if (event.key.repeat != 0) {
        return;  // held keys report once
    }
    // F11 belongs to the window: both its press and its release stop here and do not reach the
    // sink.
    if (code == SDLK_F11) {
        if (down) {
            ToggleFullscreen();
        }
        return;
    }
    if (input == nullptr) {
        quit_ = quit_ || (down && code == SDLK_ESCAPE);  // nothing else listens for Esc yet
        return;
    }
    // The scancode names the key's physical place, so game keys stay put on other keyboard
    // layouts. Keys without a mapping are dropped.
    const std::optional<Key> key = KeyFromScancode(event.key.keysym.scancode);
    if (!key) {
        return;
    }
    if (down) {
        input->OnKeyDown(*key);
    } else {
        input->OnKeyUp(*key);
    }
}

void SdlWindowFrontEnd::HandlePointer(const SDL_Event& event, InputSink& input) {
    // Mouse coordinates arrive in logical pixels already (the renderer rescales them); touch
    // coordinates arrive as 0..1 of the letterboxed picture.
    const Vec2 logical = settings_.logicalSize;
    // Motion and button events keep the device id in different members of the union, so the type
    // decides which one is read.
    const bool fromTouch =
        (event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which) ==
        SDL_TOUCH_MOUSEID;
    // Finger events have higher type numbers than the mouse ones, so the type test keeps them out
    // of this check; the id read above means nothing for them.
    if (event.type <= SDL_MOUSEWHEEL && fromTouch) {
        return;  // a touch seen again as a mouse: it arrives as a finger too
    }
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // The flag pairs presses with releases: a release is passed on only after a press that
            // was, and buttons other than the left are ignored.
            if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                mouseDown_ = true;
                input.OnPointerDown(PointerIds::kMouse,
                                    {float(event.button.x), float(event.button.y)});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                input.OnPointerUp(PointerIds::kMouse,
                                  {float(event.button.x), float(event.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            // Movement is a drag while the button is held and a hover otherwise.
            if (mouseDown_) {
                input.OnPointerMove(PointerIds::kMouse,
                                    {float(event.motion.x), float(event.motion.y)});
            } else {
                input.OnHover({float(event.motion.x), float(event.motion.y)});
            }
            break;
        default: {
            // Scales the fraction to logical pixels: 0.25, 0.5 on a 1280 by 720 picture becomes
            // 320, 360.
            const Vec2 at{event.tfinger.x * logical.x, event.tfinger.y * logical.y};
            const auto finger = static_cast<int64_t>(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                const int32_t id = touches_.Press(finger);
                // A finger that gets no id is left out; the move and release branches check the
                // same way.
                if (id != PointerIds::kNone) {
                    input.OnPointerDown(id, at);
                }
            } else if (event.type == SDL_FINGERMOTION) {
                const int32_t id = touches_.Find(finger);
                if (id != PointerIds::kNone) {
                    input.OnPointerMove(id, at);
                }
            } else {
                const int32_t id = touches_.Release(finger);
                if (id != PointerIds::kNone) {
                    input.OnPointerUp(id, at);
                }
            }
            break;
        }
    }
}

// Pads come and go while the game runs: each change reopens every attached one, so the
// count the game sees is always what is plugged in.
void SdlWindowFrontEnd::HandleController(const SDL_Event& event, InputSink& input) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            // Reopened before counting, so the number passed on covers just the pads that could be
            // opened.
            OpenControllers();
            input.OnPadCount(static_cast<int>(controllers_.size()));
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (const std::optional<PadAxis> axis = PadAxisFromController(event.caxis.axis)) {
                // Scales SDL's 16-bit range so that 32767 gives 1.0 and 16384 about 0.5. On a y
                // axis a stick pushed up halfway reads -16384 and ends as about +0.5.
                float value = static_cast<float>(event.caxis.value) / 32767.0f;
                // SDL counts y downward; the game's screen counts it up.
                if (*axis == PadAxis::LEFT_Y || *axis == PadAxis::RIGHT_Y) {
                    value = -value;
                }
                input.OnPadAxis(*axis, value);
            }
            break;
        default:
            // HandleEvent passes on only device, axis and button events, so what is left here is a
            // button press or release. Buttons become keys and share the keyboard's path into the
            // sink.
            if (const std::optional<Key> key = KeyFromControllerButton(event.cbutton.button)) {
                if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                    input.OnKeyDown(*key);
                } else {
                    input.OnKeyUp(*key);
                }
            }
            break;
    }
}

void SdlWindowFrontEnd::OpenControllers() {
    // The old handles go first, so a pad that stayed attached is not listed twice. Without the
    // controller subsystem the list simply stays empty.
    CloseControllers();
    if (!padsStarted_) {
        return;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // Joysticks for which SDL has no controller mapping are skipped, since their axes and
        // buttons have no standard meaning.
        if (SDL_IsGameController(i)) {
            if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
                controllers_.push_back(pad);
            }
        }
    }
}

// Must run before the controller subsystem quits, as Close does; the handles are stored untyped
// and cast back here.
void SdlWindowFrontEnd::CloseControllers() {
    for (void* pad : controllers_) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    }
    controllers_.clear();
}

void SdlWindowFrontEnd::ToggleFullscreen() {
    // The state is asked of SDL instead of being kept in a field, so it cannot drift from the real
    // window. The desktop variant keeps the screen's resolution.
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace engine
