#include "game/viewer/AnimationShowcase.h"

#include <cmath>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/render/TextDrawable.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/core/AnimationCues.h"

namespace game {

bool AnimationShowcase::IsOneShot(std::string_view animation) {
    return animation.starts_with("death") || animation.starts_with("dead");
}

float AnimationShowcase::ShowSeconds(std::string_view animation, float duration) {
    if (IsOneShot(animation) || duration <= 0.0f) {
        return duration + kHoldSeconds;
    }
    return std::ceil(kLoopSeconds / duration) * duration;
}

void AnimationShowcase::OnFirstFrame() {
    animator_ = Owner()->FindComponent<engine::SkeletonAnimator>();
    if (animator_ && animator_->Tracks() != nullptr) {
        subscription_ =
            animator_->Subscribe([this](const engine::TrackNotice& notice) { OnNotice(notice); });
        PlayNext();
    }
}

void AnimationShowcase::PlayNext() {
    engine::SkeletonAnimator* animator = animator_.Get();
    const auto& animations = animator->Pose()->Model().Animations();
    if (animations.empty()) {
        return;
    }
    // Starting the round again snaps back to standing: a mix from lying dead looks broken.
    const bool wrapped = next_ >= animations.size();
    if (wrapped) {
        next_ = 0;
    }
    const engine::KeyframeAnimation& animation = animations[next_++];
    current_ = animation.Name();
    engine::TrackPlayback* entry = animator->Tracks()->Play(0, animation, !IsOneShot(current_));
    entry->SetMixDuration(wrapped ? 0.0f : kMixSeconds);
    shown_ = 0.0;
    showFor_ = ShowSeconds(current_, animation.Duration());
    if (engine::TextDrawable* label = label_.Get()) {
        label->SetText(current_);
    }
}

void AnimationShowcase::Tick() {
    if (!animator_ || current_.empty()) {
        return;
    }
    // Moves on at the frame nearest to the end of the showing, so float steps that add up to
    // a hair short of it do not hold an extra frame.
    const float delta = OwnerWorld()->Time().Delta();
    shown_ += delta;
    if (shown_ + 0.5 * delta >= showFor_) {
        PlayNext();
    }
}

void AnimationShowcase::OnNotice(const engine::TrackNotice& notice) {
    if (notice.kind == engine::TrackNotice::Kind::CUE &&
        notice.cue->name == AnimationCues::ATTACK_POINT) {
        ++pendingStrikes_;
    }
}

void AnimationShowcase::LateTick() {
    // Cues arrive while the tracks advance, before the frame's pose exists; the strike is
    // placed on the pose the frame shows.
    for (; pendingStrikes_ > 0; --pendingStrikes_) {
        ++strikes_;
        if (onStrike_) {
            onStrike_(StrikePoint());
        }
    }
}

engine::Vec2 AnimationShowcase::StrikePoint() const {
    engine::SkeletonPose* pose = animator_ ? animator_->Pose() : nullptr;
    if (pose == nullptr) {
        return Owner()->WorldPosition().XY();
    }
    engine::Vec2 where;
    float rotation = 0.0f;
    if (pose->PointInWorld("off_fire", where, rotation)) {
        return where;
    }
    if (const engine::Bone* bone = pose->BoneByName("off_fire")) {
        return bone->WorldPosition();
    }
    return Owner()->WorldPosition().XY();
}

}  // namespace game
