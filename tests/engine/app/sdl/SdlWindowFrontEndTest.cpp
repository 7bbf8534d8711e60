/*
 * Drives the SDL window against a private X server, checking the pixels of saved screenshots and
 * the input events delivered to the game. One server is started for the whole suite, and every
 * test is skipped if it does not come up. A test fills the world, opens the window, queues SDL
 * events, and only then runs a fixed number of frames, during which the queue is handled and the
 * picture drawn. Pixel checks load the written PNG and compare exact colours, which relies on the
 * software renderer chosen in SetUp.
 */
#include <gtest/gtest.h>

#include "support/sdl/PngPicture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputSink.h"
#include "engine/app/sdl/SdlWindowFrontEnd.h"
#include "engine/app/sdl/XvfbDisplay.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/OrthoCamera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteDrawable.h"
#include "engine/render/TextDrawable.h"
#include "engine/scene/World.h"

namespace {

using engine::Color;
using engine::Key;
using engine::Vec2;

// The picture is 320 x 180 logical pixels: 18 pixels per world unit.
constexpr Vec2 kLogical{320, 180};

// Records what the window delivers, one line per event.
class RecordingSink : public engine::InputSink {
public:
    // Kept as text in order of arrival, so one comparison covers the kind, the pointer id, the
    // position and the sequence.
    std::vector<std::string> events;

    void OnPointerDown(int32_t id, Vec2 p) override { Add("down", id, p); }
    void OnPointerMove(int32_t id, Vec2 p) override { Add("move", id, p); }
    void OnPointerUp(int32_t id, Vec2 p) override { Add("up", id, p); }
    // Keys are stored as the number of the enum value. The tests build their expected text from
    // the same enum, so they don't depend on what the numbers are.
    void OnKeyDown(Key key) override { events.push_back("key down " + std::to_string(int(key))); }
    void OnKeyUp(Key key) override { events.push_back("key up " + std::to_string(int(key))); }
    void OnQuit() override { events.push_back("quit"); }

private:
    void Add(const char* what, int32_t id, Vec2 p) {
        char line[64];
        // Rounds to whole pixels, giving lines such as \"down 0 160,90\" that can be compared
        // exactly in spite of float arithmetic.
        std::snprintf(line, sizeof line, "%s %d %.0f,%.0f", what, id, p.x, p.y);
        events.emplace_back(line);
    }
};

class SdlWindowFixture : public testing::Test {
protected:
    // Runs once before the first test of the suite, so the tests share one server instead of each
    // waiting for its own.
    static void SetUpTestSuite() {
        xvfb_ = std::make_unique<engine::XvfbDisplay>();
        if (!xvfb_->Start(xvfbError_)) {
            // A null pointer is the mark of a failed start. SetUp checks it and reports the stored
            // reason as it skips.
            xvfb_.reset();
        }
    }
    static void TearDownTestSuite() { xvfb_.reset(); }
    void TearDown() override {
        // Hints are global to the process. GoogleTest calls TearDown even after a skipped SetUp,
        // and resetting a hint that was not set does no harm.
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }

    void SetUp() override {
        if (!xvfb_) {
            GTEST_SKIP() << xvfbError_;
        }
        // SDL's software renderer draws the same pixels everywhere; an OpenGL one would
        // depend on the machine's drivers. It presents straight to the X window, so OpenGL is
        // not even loaded (its libraries leave unreachable blocks behind once unloaded).
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        camera_ = world_.CreateObject("camera")->AddComponent<engine::OrthoCamera>();
        // Pure blue, which the tests below look for as 0x0000FF wherever nothing is drawn.
        camera_->SetBackground({0, 0, 1});
    }

    // Places a square of one colour with its centre at the given point in world units. At 18
    // pixels per unit, a size of 2 covers 36 logical pixels.
    void AddSquare(Vec2 at, float size, Color color, const char* layer, int order) {
        auto sprite = std::make_shared<engine::ShapeSprite>();
        sprite->size = {size, size};
        sprite->color = color;
        engine::SceneObject* object = world_.CreateObject("square");
        object->SetLocalPosition({at.x, at.y, 0});
        auto* drawable = object->AddComponent<engine::SpriteDrawable>();
        drawable->SetSprite(sprite);
        drawable->SetSortingLayer(layer);
        drawable->SetSortingOrder(order);
    }

    void Open(Vec2 windowSize) {
        engine::WindowFrontEnd::Settings settings;
        // The logical size stays the same in every test while the window size varies, which is
        // what makes scaling and bars testable.
        settings.logicalSize = kLogical;
        settings.windowSize = windowSize;
        std::string error;
        // A fatal failure leaves only this helper, as an ASSERT returns from the function it
        // stands in.
        ASSERT_TRUE(window_.Open(settings, error)) << error;
    }

    // Returns the outcome as well as reporting it, because ASSERT cannot be used in a function
    // that returns a value. Callers that need the screenshot wrap the call in ASSERT_TRUE to stop
    // there.
    bool RunFrames(uint64_t frames, const std::string& screenshot = {},
                   engine::InputSink* input = nullptr) {
        engine::WindowFrontEnd::RunSettings run;
        run.frames = frames;
        run.screenshotPath = screenshot;
        run.input = input;
        std::string error;
        const bool ok = window_.Run(world_, render_, run, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }

    // SDL copies the event into its queue, so a caller may change its variable and push it again.
    // A result of 1 means queued; 0 would mean an event filter dropped it.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // Needs an open window, since the event carries that window's id. The coordinates are window
    // pixels, bars included, not logical ones.
    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the type decides which member may be filled: motion events have
        // no button field to set.
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(window_.Window());
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(window_.Window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(window_.Window());
        e.key.keysym.sym = key;
        // A real key press carries both codes, so the scancode is looked up from the keycode to
        // keep the two in step.
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        Push(e);
    }

    std::string TempPng(const char* name) const {
        // The process id keeps test runs that share a temporary folder from overwriting each
        // other's pictures.
        return testing::TempDir() + "eightlanes_" + name + "_" + std::to_string(getpid()) + ".png";
    }

    static std::unique_ptr<engine::XvfbDisplay> xvfb_;
    static std::string xvfbError_;

    engine::World world_;
    engine::NullRenderBackend null_;
    // Built from the world and the null backend, so both must be declared above it. The window
    // takes the backend's place only while it runs.
    engine::RenderSystem render_{world_, &null_};
    engine::SdlWindowFrontEnd window_;
    engine::OrthoCamera* camera_ = nullptr;
};

std::unique_ptr<engine::XvfbDisplay> SdlWindowFixture::xvfb_;
std::string SdlWindowFixture::xvfbError_;

using Picture = test_support::PngPicture;

TEST_F(SdlWindowFixture, ScreenshotShowsTheLastFrameWithLayersOrdersAndText) {
    // Added first and with the lower order, so neither the order of creation nor the sorting order
    // can explain red on top; only the layer can.
    AddSquare({-4, 0}, 2, Color(1, 0, 0), "Foreground", -10);  // on top of the green one
    AddSquare({-4, 0}, 2, Color(0, 1, 0), "Actor", 10);
    AddSquare({4, 0}, 2, Color(1, 1, 0), "Actor", 1);
    AddSquare({4, 0}, 2, Color(0, 1, 1), "Actor", 2);  // higher order: on top
    engine::SceneObject* label = world_.CreateObject("label");
    label->SetLocalPosition({0, 3, 0});
    auto* text = label->AddComponent<engine::TextDrawable>();
    text->SetText("WWW");
    text->SetCharacterSize(0.025f);
    Open(kLogical);
    const std::string path = TempPng("layers");
    ASSERT_TRUE(RunFrames(3, path));
    EXPECT_EQ(world_.Time().FrameCount(), 3u);

    const Picture shot = Picture::Load(path);
    std::remove(path.c_str());
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 180);
    // World (-4, 0) lies 4 x 18 = 72 pixels left of the picture's centre, at logical (88, 90),
    // which is the middle of the two stacked squares.
    EXPECT_EQ(shot.At(camera_->WorldToPixel(Vec2{-4, 0})), 0xFF0000u);
    EXPECT_EQ(shot.At(camera_->WorldToPixel(Vec2{4, 0})), 0x00FFFFu);
    EXPECT_EQ(shot.At({2, 2}), 0x0000FFu);
    int ink = 0;
    const engine::Bounds2 box = text->WorldBounds();
    // World y grows upwards and pixel y downwards, so the top-left pixel corner comes from the
    // smallest x and the largest y. Taking min with min would leave the loop below with nothing to
    // visit.
    const Vec2 lo = camera_->WorldToPixel(Vec2{box.min.x, box.max.y});
    const Vec2 hi = camera_->WorldToPixel(Vec2{box.max.x, box.min.y});
    for (float y = lo.y; y < hi.y; ++y) {
        for (float x = lo.x; x < hi.x; ++x) {
            // Counts each pixel that is not pure background, so softened glyph edges count too.
            ink += shot.At({x, y}) != 0x0000FFu ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 50) << "the text is drawn inside its box";
}

TEST_F(SdlWindowFixture, LetterboxesAndMapsPointersToLogicalPixels) {
    AddSquare({0, 0}, 2, Color(1, 0, 0), "Actor", 0);
    // Twice the picture's width, more than twice its height: bars above and below.
    Open({640, 480});
    RecordingSink sink;
    // The scale is the smaller of 640 / 320 = 2 and 480 / 180 = 2.67, so the picture is 640 x 360
    // with bars of (480 - 360) / 2 = 60 pixels. A window point (x, y) therefore maps to (x / 2, (y
    // - 60) / 2).
    PushMouse(SDL_MOUSEMOTION, 10, 10);  // no button held: not a finger
    PushMouse(SDL_MOUSEBUTTONDOWN, 320, 240);
    // Window (638, 62) becomes logical (319, 1).
    PushMouse(SDL_MOUSEMOTION, 640 - 2, 60 + 2);  // top-right corner of the picture
    // Window (2, 418) becomes logical (1, 179).
    PushMouse(SDL_MOUSEBUTTONUP, 2, 420 - 2);     // bottom-left corner
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    // SDL gives touch positions as fractions of the window: 0.25 x 640 = 160 and 0.5 x 480 = 240,
    // which map to logical (80, 90).
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    Push(finger);
    finger.type = SDL_FINGERUP;
    Push(finger);
    const std::string path = TempPng("letterbox");
    ASSERT_TRUE(RunFrames(2, path, &sink));

    // The mouse is pointer 0 and the finger arrives as 1, not as SDL's id 77. The first motion is
    // missing because no button was down.
    EXPECT_EQ(sink.events, (std::vector<std::string>{"down 0 160,90", "move 0 319,1", "up 0 1,179",
                                                     "down 1 80,90", "up 1 80,90"}));
    const Picture shot = Picture::Load(path);
    std::remove(path.c_str());
    ASSERT_EQ(shot.width, 640) << "the screenshot holds the picture, not the bars";
    ASSERT_EQ(shot.height, 360);
    // The picture is saved at twice the logical size, so logical positions are looked up with a
    // scale of 2.
    EXPECT_EQ(shot.At({160, 90}, 2.0f), 0xFF0000u);
    EXPECT_EQ(shot.At({5, 5}, 2.0f), 0x0000FFu);
}

TEST_F(SdlWindowFixture, KeysGoToTheGameButF11IsTheWindows) {
    Open(kLogical);
    RecordingSink sink;
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    PushKey(SDL_KEYDOWN, SDLK_F11);
    PushKey(SDL_KEYDOWN, SDLK_w);
    PushKey(SDL_KEYDOWN, SDLK_3);
    PushKey(SDL_KEYDOWN, SDLK_F5);  // not a game key
    ASSERT_TRUE(RunFrames(2, {}, &sink));
    // Neither F11 nor F5 appears: the window keeps the first for itself and the second has no game
    // key.
    EXPECT_EQ(sink.events,
              (std::vector<std::string>{"key down " + std::to_string(int(Key::ESCAPE)),
                                        "key up " + std::to_string(int(Key::ESCAPE)),
                                        "key down " + std::to_string(int(Key::W)),
                                        "key down " + std::to_string(int(Key::NUM_3))}));
    EXPECT_EQ(world_.Time().FrameCount(), 2u) << "Esc is the game's to handle";
}

TEST_F(SdlWindowFixture, EscOrClosingEndsTheLoopWhenNothingListens) {
    Open(kLogical);
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    ASSERT_TRUE(RunFrames(600));
    // The frame count is only a ceiling. Ending below 600 proves that Esc stopped the loop,
    // without fixing the exact frame in which it did.
    EXPECT_LT(world_.Time().FrameCount(), 600u);

    RecordingSink sink;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // The world goes on counting from the first run, so the second run is measured as a
    // difference.
    const uint64_t before = world_.Time().FrameCount();
    ASSERT_TRUE(RunFrames(600, {}, &sink));
    EXPECT_LT(world_.Time().FrameCount() - before, 600u);
    // A listener changes the outcome for Esc but not for closing: the quit is delivered and the
    // loop still ends.
    EXPECT_EQ(sink.events, (std::vector<std::string>{"quit"}));
}

TEST_F(SdlWindowFixture, AnUnwritableScreenshotIsReported) {
    Open(kLogical);
    engine::WindowFrontEnd::RunSettings run;
    run.frames = 1;
    run.screenshotPath = "/nonexistent-dir/shot.png";
    std::string error;
    EXPECT_FALSE(window_.Run(world_, render_, run, error));
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // What follows the colon is left open, as it gives the cause of the failure.
    EXPECT_EQ(error.rfind("cannot save screenshot /nonexistent-dir/shot.png: ", 0), 0u) << error;
    // Must hold after a failed run too, or the render system would keep pointing at the window's
    // backend.
    EXPECT_EQ(render_.Backend(), &null_) << "the window hands the render system back";
}

}  // namespace
