/*
 * Turns raw events injected at any time into a state that changes once per frame. Touch, pointer,
 * key and focus events queue in pending_; Advance clears the last frame's edges, then applies each
 * event or puts it back to wait. The Apply methods decide to wait by looking at the edges already
 * set in this frame, so BeginFrame has to run before them. Pad values skip the queue and are
 * readable at once, while wheel steps gather in a counter of their own until the next frame.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log/Log.h"

namespace engine {

namespace {

constexpr size_t kEventCapacity = 256;

bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED;
}

}  // namespace

Input::Input() {
    // Both queues get the same capacity because Advance swaps them; up to 256 events a frame then
    // need no allocation. This is no limit, as the vectors still grow.
    pending_.reserve(kEventCapacity);
    applying_.reserve(kEventCapacity);
    touches_.reserve(kMaxTouches);
    deferral_.fingers.reserve(kMaxTouches);
}

// --- Injection -----------------------------------------------------------------------------

void Input::InjectTouchDown(int32_t fingerId, Vec2 position) {
    pending_.push_back({Kind::TOUCH_DOWN, Key::COUNT, fingerId, position});
}
void Input::InjectTouchMove(int32_t fingerId, Vec2 position) {
    pending_.push_back({Kind::TOUCH_MOVE, Key::COUNT, fingerId, position});
}
void Input::InjectTouchUp(int32_t fingerId, Vec2 position) {
    pending_.push_back({Kind::TOUCH_UP, Key::COUNT, fingerId, position});
}
void Input::InjectTouchCancel(int32_t fingerId) {
    // The empty position is not read: ApplyTouch returns before using it, so a cancelled touch
    // keeps its last position.
    pending_.push_back({Kind::TOUCH_CANCEL, Key::COUNT, fingerId, {}});
}
void Input::InjectPointerDown(Vec2 position) {
    pending_.push_back({Kind::POINTER_DOWN, Key::COUNT, 0, position});
}
void Input::InjectPointerMove(Vec2 position) {
    pending_.push_back({Kind::POINTER_MOVE, Key::COUNT, 0, position});
}
void Input::InjectPointerUp(Vec2 position) {
    pending_.push_back({Kind::POINTER_UP, Key::COUNT, 0, position});
}
void Input::InjectKeyDown(Key key) {
    // Key::COUNT is no key and would index past the key bitsets, whose operator[] does not check
    // its range.
    if (key < Key::COUNT) {
        pending_.push_back({Kind::KEY_DOWN, key, 0, {}});
    }
}
void Input::InjectKeyUp(Key key) {
    if (key < Key::COUNT) {
        pending_.push_back({Kind::KEY_UP, key, 0, {}});
    }
}
void Input::InjectPadAxis(PadAxis axis, float value) {
    // A value is dropped while no controller is attached, so the count has to be reported first.
    // Out-of-range values are clamped: 1.5 is kept as 1.
    if (axis < PadAxis::COUNT && padCount_ > 0) {
        padAxes_[static_cast<size_t>(axis)] = value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
    }
}
void Input::InjectPadCount(int count) {
    padCount_ = count < 0 ? 0 : count;
    // Without this, the last stick position would stay readable after the final controller is
    // gone. A change from two controllers to one keeps the values.
    if (padCount_ == 0) {
        padAxes_.fill(0.0f);
    }
}
void Input::InjectFocusLost() {
    pending_.push_back({Kind::FOCUS_LOST, Key::COUNT, 0, {}});
}

// --- Frame ---------------------------------------------------------------------------------

// Events that must wait go back into the queue in their order, ahead of anything injected
// after this frame, and hold back every later event of the same key, pointer or finger.
void Input::Advance() {
    BeginFrame();
    // After the swap pending_ is empty, so the events put back below land at its front in their
    // old order while applying_ is being walked.
    applying_.swap(pending_);
    deferral_.fingers.clear();
    deferral_.keys.reset();
    deferral_.pointer = false;
    deferral_.everything = false;
    for (const Event& e : applying_) {
        // The held-back test comes first, so an event cannot overtake an earlier one of the same
        // source. Down, up, down, up of one key injected together take four frames: the first down
        // applies and the other three wait, then one more applies in each following frame.
        if (IsHeldBack(e) || !Apply(e)) {
            HoldBack(e);
            pending_.push_back(e);
        }
    }
    applying_.clear();
}

void Input::BeginFrame() {
    // A finished touch stays readable for the frame in which it ended and goes at the start of the
    // next. Erasing keeps the others in the order they came down.
    std::erase_if(touches_, [](const Touch& t) { return IsOver(t.phase); });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::STATIONARY;
        t.delta = {};
    }
    pointer_.pressed = pointer_.released = false;
    pointer_.delta = {};
    keysPressed_.reset();
    keysReleased_.reset();
    // Steps injected since the last Advance become this frame's total: 1, 1 and -1 read as 1.
    wheel_ = pendingWheel_;
    pendingWheel_ = 0;
}

bool Input::Apply(const Event& e) {
    switch (e.kind) {
        case Kind::TOUCH_DOWN:
        case Kind::TOUCH_MOVE:
        case Kind::TOUCH_UP:
        case Kind::TOUCH_CANCEL:
            return ApplyTouch(e);
        case Kind::POINTER_DOWN:
        case Kind::POINTER_MOVE:
        case Kind::POINTER_UP:
            return ApplyPointer(e);
        case Kind::KEY_DOWN:
        case Kind::KEY_UP:
            return ApplyKey(e);
        case Kind::FOCUS_LOST:
            return ApplyFocusLost();
    }
    return true;
}

bool Input::IsHeldBack(const Event& e) const {
    // A waiting focus loss stops whatever follows it; otherwise a later key press would apply
    // first and then be released by the older loss.
    if (deferral_.everything) {
        return true;
    }
    switch (e.kind) {
        case Kind::KEY_DOWN:
        case Kind::KEY_UP:
            return deferral_.keys[Index(e.key)];
        case Kind::POINTER_DOWN:
        case Kind::POINTER_MOVE:
        case Kind::POINTER_UP:
            return deferral_.pointer;
        case Kind::FOCUS_LOST:
            return false;
        default:
            return std::find(deferral_.fingers.begin(), deferral_.fingers.end(), e.fingerId) !=
                   deferral_.fingers.end();
    }
}

void Input::HoldBack(const Event& e) {
    switch (e.kind) {
        case Kind::KEY_DOWN:
        case Kind::KEY_UP:
            deferral_.keys.set(Index(e.key));
            break;
        case Kind::POINTER_DOWN:
        case Kind::POINTER_MOVE:
        case Kind::POINTER_UP:
            deferral_.pointer = true;
            break;
        case Kind::FOCUS_LOST:
            deferral_.everything = true;
            break;
        default:
            // Records each waiting finger once, however many of its events are put back.
            if (!IsHeldBack(e)) {
                deferral_.fingers.push_back(e.fingerId);
            }
            break;
    }
}

// A down for a finger that is still on the screen is taken as a move; a finger lifted in this
// frame comes down again in the next one.
bool Input::ApplyTouch(const Event& e) {
    Touch* t = FindTouchMutable(e.fingerId);
    if (t == nullptr) {
        // Only a down creates a touch. With 16 touches present a further down is used up, and the
        // later moves and up of that finger find no entry and are ignored.
        if (e.kind == Kind::TOUCH_DOWN && touches_.size() < kMaxTouches) {
            touches_.push_back({e.fingerId, TouchPhase::BEGAN, e.position, {}, e.position});
        }
        return true;
    }
    if (IsOver(t->phase)) {
        return e.kind != Kind::TOUCH_DOWN;
    }
    // Ending now would overwrite BEGAN before a reader had seen it. Moves are still taken in the
    // same frame.
    if ((e.kind == Kind::TOUCH_UP || e.kind == Kind::TOUCH_CANCEL) &&
        t->phase == TouchPhase::BEGAN) {
        return false;
    }
    if (e.kind == Kind::TOUCH_CANCEL) {
        t->phase = TouchPhase::CANCELLED;
        return true;
    }
    const bool moved = e.position != t->position;
    // Several moves in one frame add up: from x 10 to 14 to 20 gives 4 + 6 = 10.
    t->delta += e.position - t->position;
    t->position = e.position;
    if (e.kind == Kind::TOUCH_UP) {
        t->phase = TouchPhase::ENDED;
    } else if (moved && t->phase == TouchPhase::STATIONARY) {
        t->phase = TouchPhase::MOVED;
    }
    return true;
}

bool Input::ApplyPointer(const Event& e) {
    Pointer& p = pointer_;
    if (e.kind == Kind::POINTER_DOWN && !p.held) {
        // A press right after a release waits, so one frame does not report both edges.
        if (p.released) {
            return false;
        }
        p.held = p.pressed = true;
        // Kept apart from position, which later moves in the same frame overwrite; a press is
        // routed from here.
        p.pressPosition = e.position;
    } else if (e.kind == Kind::POINTER_UP && p.held) {
        if (p.pressed) {
            return false;
        }
        p.held = false;
        p.released = true;
    }
    // Moves arrive here, and so do a repeated down and an up without a press, which count as plain
    // moves.
    p.delta += e.position - p.position;
    p.position = e.position;
    return true;
}

bool Input::ApplyKey(const Event& e) {
    const size_t k = Index(e.key);
    // A repeated down of a held key, or an up of a key that is not held, matches neither branch
    // and is used up without setting an edge.
    if (e.kind == Kind::KEY_DOWN && !keysHeld_[k]) {
        if (keysReleased_[k]) {
            return false;
        }
        keysHeld_.set(k);
        keysPressed_.set(k);
    } else if (e.kind == Kind::KEY_UP && keysHeld_[k]) {
        if (keysPressed_[k]) {
            return false;
        }
        keysHeld_.reset(k);
        keysReleased_.set(k);
    }
    return true;
}

// Waits a frame when something came down in this one, so that press is not lost.
bool Input::ApplyFocusLost() {
    const bool began = std::any_of(touches_.begin(), touches_.end(),
                                   [](const Touch& t) { return t.phase == TouchPhase::BEGAN; });
    if (keysPressed_.any() || pointer_.pressed || began) {
        return false;
    }
    // Or-ing keeps the keys already released in this frame, and it must come before the reset,
    // which forgets which keys were held.
    keysReleased_ |= keysHeld_;
    keysHeld_.reset();
    if (pointer_.held) {
        pointer_.held = false;
        pointer_.released = true;
    }
    for (Touch& t : touches_) {
        // A touch that ended normally in this frame keeps its ENDED phase.
        if (!IsOver(t.phase)) {
            t.phase = TouchPhase::CANCELLED;
        }
    }
    return true;
}

// --- Reading -------------------------------------------------------------------------------

Touch* Input::FindTouchMutable(int32_t fingerId) {
    for (Touch& t : touches_) {
        if (t.fingerId == fingerId) {
            return &t;
        }
    }
    return nullptr;
}

const Touch* Input::FindTouch(int32_t fingerId) const {
    // The cast only shares the search, which changes nothing; the result is const again for the
    // caller.
    return const_cast<Input*>(this)->FindTouchMutable(fingerId);
}

float Input::Axis(std::string_view name) const {
    const AxisBinding* axis = axes_.Find(name);
    if (axis == nullptr) {
        // Remembering the name keeps a read repeated every frame from filling the log.
        if (std::find(unknownAxes_.begin(), unknownAxes_.end(), name) == unknownAxes_.end()) {
            unknownAxes_.emplace_back(name);
            Log::Warning(fmt::format("Input: no axis named \"{0}\"", name));
        }
        return 0.0f;
    }
    auto anyHeld = [this](const std::vector<Key>& keys) {
        return std::any_of(keys.begin(), keys.end(), [this](Key k) { return KeyHeld(k); });
    };
    // Keys on one side do not add up: Right and D together give 1 - 0 = 1, while Right and A give
    // 1 - 1 = 0.
    return (anyHeld(axis->positive) ? 1.0f : 0.0f) - (anyHeld(axis->negative) ? 1.0f : 0.0f);
}

}  // namespace engine
