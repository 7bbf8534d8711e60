#include "game/effects/FloatingTextPool.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "game/core/BezierCurve2D.h"
#include "game/effects/FloatingTextBehaviour.h"

namespace game {

FloatingTextPool::~FloatingTextPool() {
    // The texts may outlive the pool (they are scene objects): none may call back into it.
    for (const auto& made : made_) {
        if (FloatingTextBehaviour* text = made.Get()) {
            text->RemoveEventHandler(
                FloatingTextBehaviour::Handler::Bind(this, &FloatingTextPool::Return));
            text->SetKeptAtEnd(false);
        }
    }
}

void FloatingTextPool::Prepare(engine::SceneObject* parent, size_t count) {
    waiting_.reserve(waiting_.size() + count);
    made_.reserve(made_.size() + count);
    for (size_t i = 0; i < count; ++i) {
        FloatingTextBehaviour* text = Make(parent);
        if (text == nullptr) {
            return;
        }
        text->Owner()->SetActive(false);
        waiting_.emplace_back(text);
    }
}

FloatingTextBehaviour* FloatingTextPool::Make(engine::SceneObject* parent) {
    FloatingTextBehaviour* text = FloatingTextBehaviour::Create(parent, PARKED_NAME, {});
    if (text == nullptr) {
        return nullptr;
    }
    text->SetKeptAtEnd(true);
    text->ReserveCurve(BezierCurve2D::MAX_POINTS);
    text->AddEventHandler(FloatingTextBehaviour::Handler::Bind(this, &FloatingTextPool::Return));
    made_.emplace_back(text);
    return text;
}

FloatingTextBehaviour* FloatingTextPool::Take(engine::SceneObject* parent, const char* name,
                                              std::string_view text, float timeLife,
                                              float fadeStart, float fadeSpeed,
                                              const BezierCurve2D* curve) {
    FloatingTextBehaviour* taken = nullptr;
    while (taken == nullptr && !waiting_.empty()) {
        taken = waiting_.back().Get();  // a text destroyed with its scene is skipped
        waiting_.pop_back();
    }
    if (taken == nullptr) {
        taken = Make(parent);
        if (taken == nullptr) {
            return nullptr;
        }
    }
    engine::SceneObject* node = taken->Owner();
    if (node->Parent() != parent) {
        node->SetParent(parent, false);
    }
    node->SetName(name);
    node->SetActive(true);
    taken->Restart(text, timeLife, fadeStart, fadeSpeed, curve);
    return taken;
}

// The text's life has ended; it hides itself right after. A text already waiting (told twice)
// is not shelved a second time, or two numbers would share it.
void FloatingTextPool::Return(FloatingTextBehaviour* text) {
    const bool waiting = std::any_of(waiting_.begin(), waiting_.end(),
                                     [text](const auto& ref) { return ref.Get() == text; });
    if (waiting) {
        return;
    }
    text->Owner()->SetName(PARKED_NAME);
    waiting_.emplace_back(text);
}

}  // namespace game
