#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Vec2.h"

namespace engine {

class InputSink;
class RenderSystem;
class World;

// A front end that shows the game in a window and feeds the player's input to it. The
// launcher only knows this interface; the SDL implementation lives apart, so the engine
// library builds without SDL.
class WindowFrontEnd {
public:
    struct Settings {
        std::string title = "Eight Lanes";
        Vec2 logicalSize{1280.0f, 720.0f};  // the picture's size; the window letterboxes it
        Vec2 windowSize{1280.0f, 720.0f};
        // Draw without showing anything (no display needed), as fast as the frames go.
        bool offscreen = false;
    };

    struct RunSettings {
        uint64_t frames = 0;         // 0: until the player quits
        std::string screenshotPath;  // when set, the last frame is saved there as PNG
        InputSink* input = nullptr;  // null: Esc quits, other input is dropped
    };

    virtual ~WindowFrontEnd() = default;

    // Opens the window; false with a one-line reason when it cannot.
    virtual bool Open(const Settings& settings, std::string& error) = 0;
    // Runs the frame loop on an open window, drawing through the render system. False with a
    // reason when something the caller asked for failed (the screenshot could not be saved).
    virtual bool Run(World& world, RenderSystem& render, const RunSettings& settings,
                     std::string& error) = 0;
    virtual void Close() = 0;
};

}  // namespace engine
