#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/object/Ref.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class BezierCurve2D;
class FloatingTextBehaviour;

// Floating numbers that go back on a shelf at the end of their life instead of being destroyed:
// a battle shows a number on every hit, and making each one anew would build a scene object
// every few frames. A text is lent from Take until its life ends, then waits, hidden, for the
// next Take; the shelf only grows when more numbers are showing at once than it ever held.
class FloatingTextPool {
public:
    // A waiting text goes by this name, so that it is not taken for a number on show. Short
    // enough to be stored in the name itself: renaming a text allocates nothing.
    static constexpr const char* PARKED_NAME = "ParkedNumber";

    FloatingTextPool() = default;
    ~FloatingTextPool();
    FloatingTextPool(const FloatingTextPool&) = delete;
    FloatingTextPool& operator=(const FloatingTextPool&) = delete;

    // Makes `count` waiting texts under `parent` from the shared floating-text template.
    void Prepare(engine::SceneObject* parent, size_t count);
    // A text under `parent` named `name` showing `text`, living `timeLife` seconds along `curve`
    // and fading from `fadeStart` over `fadeSpeed` seconds, as FloatingTextBehaviour::Create
    // makes one. Null when there is no template.
    FloatingTextBehaviour* Take(engine::SceneObject* parent, const char* name,
                                std::string_view text, float timeLife, float fadeStart,
                                float fadeSpeed, const BezierCurve2D* curve);

    size_t Waiting() const { return waiting_.size(); }
    // Texts this pool made, lent or waiting.
    size_t Made() const { return made_.size(); }

private:
    FloatingTextBehaviour* Make(engine::SceneObject* parent);
    void Return(FloatingTextBehaviour* text);

    std::vector<engine::Ref<FloatingTextBehaviour>> waiting_;
    std::vector<engine::Ref<FloatingTextBehaviour>> made_;
};

}  // namespace game
