#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/PointerIds.h"
#include "engine/app/WindowFrontEnd.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace engine {

class InputSink;
class SdlRenderBackend;

// The SDL2 window: a resizable window letterboxing the logical picture, a fixed-step frame
// loop paced by real time, the mouse and touches as fingers, Esc to the game and F11 for
// fullscreen. Offscreen it uses SDL's dummy video driver and a software renderer, and runs
// the frames back to back.
class SdlWindowFrontEnd : public WindowFrontEnd {
public:
    // At most this many display frames' worth of steps catch up after a stall.
    static constexpr int kMaxStepsPerFrame = 4;

    SdlWindowFrontEnd();
    ~SdlWindowFrontEnd() override;

    bool Open(const Settings& settings, std::string& error) override;
    bool Run(World& world, RenderSystem& render, const RunSettings& settings,
             std::string& error) override;
    void Close() override;

    // Real time runs this many times faster in game steps (1 = normal speed).
    void SetSpeed(int speed) { speed_ = speed < 1 ? 1 : speed; }
    SDL_Window* Window() const { return window_; }

private:
    void PumpEvents(InputSink* input);
    void HandleEvent(const SDL_Event& event, InputSink* input);
    void HandleKey(const SDL_Event& event, InputSink* input);
    void HandlePointer(const SDL_Event& event, InputSink& input);
    void HandleController(const SDL_Event& event, InputSink& input);
    void OpenControllers();
    void CloseControllers();
    void ToggleFullscreen();
    bool SaveScreenshot(RenderSystem& render, const std::string& path, std::string& error);
    uint64_t StepFrames(World& world, RenderSystem& render, int steps, uint64_t done,
                        uint64_t limit);

    Settings settings_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderBackend> backend_;
    PointerIds touches_;
    std::vector<void*> controllers_;  // SDL_GameController handles of the attached pads
    bool mouseDown_ = false;
    bool quit_ = false;
    bool sdlStarted_ = false;
    bool padsStarted_ = false;
    int speed_ = 1;
};

}  // namespace engine
