#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/TrackSubscription.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Behaviour.h"
#include "engine/object/Ref.h"

namespace engine {
class SkeletonAnimator;
class TextDrawable;
struct TrackNotice;
}  // namespace engine

namespace game {

// Plays every animation of the skeleton on its node in turn, round and round: a looping one
// for whole loops filling a few seconds, a one-shot once, holding its last pose a moment. It
// writes the name of the animation playing into a text drawable and reports each
// "attack_point" cue, with the world position of the strike, to its strike handler.
class AnimationShowcase : public engine::Behaviour {
public:
    static constexpr float kLoopSeconds = 3.0f;
    static constexpr float kHoldSeconds = 1.0f;
    static constexpr float kMixSeconds = 0.15f;

    // `where` is the skeleton's "off_fire" point, else its bone of that name, else its origin.
    using StrikeHandler = std::function<void(engine::Vec2 where)>;

    void SetLabel(engine::TextDrawable* label) { label_ = label; }
    void SetStrikeHandler(StrikeHandler handler) { onStrike_ = std::move(handler); }

    // The viewer plays deaths once; everything else loops.
    static bool IsOneShot(std::string_view animation);
    // How long the showcase stays on an animation of `duration` seconds.
    static float ShowSeconds(std::string_view animation, float duration);

    // Empty before the first frame or for a skeleton without animations.
    const std::string& CurrentAnimation() const { return current_; }
    int StrikeCount() const { return strikes_; }

protected:
    void OnFirstFrame() override;
    void Tick() override;
    void LateTick() override;

private:
    void PlayNext();
    void OnNotice(const engine::TrackNotice& notice);
    engine::Vec2 StrikePoint() const;

    engine::Ref<engine::SkeletonAnimator> animator_;
    engine::Ref<engine::TextDrawable> label_;
    StrikeHandler onStrike_;
    std::string current_;
    size_t next_ = 0;
    double shown_ = 0.0;  // seconds the current animation has been shown
    float showFor_ = 0.0f;
    int pendingStrikes_ = 0;  // cues seen during the tick, reported once the pose is current
    int strikes_ = 0;
    engine::TrackSubscription subscription_;
};

}  // namespace game
