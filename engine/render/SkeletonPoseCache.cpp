#include "engine/render/SkeletonPoseCache.h"

#include <cmath>
#include <functional>

#include "engine/anim/SkeletonAnimator.h"

namespace engine {

size_t SkeletonPoseCache::KeyHash::operator()(const Key& key) const {
    size_t h = std::hash<const void*>{}(key.model);
    h = h * 31 + std::hash<const void*>{}(key.animation);
    h = h * 31 + static_cast<size_t>(key.skin + 1);
    h = h * 31 + static_cast<size_t>(key.frame);
    return h * 4 + (key.loop ? 2 : 0) + (key.mirrored ? 1 : 0);
}

// Called for every drawn skeleton each frame: a few comparisons before the lookup. The key
// is what the skeleton's last step posed, not what its tracks hold since.
bool SkeletonPoseCache::KeyOf(const SkeletonAnimator& animator, Key& key) {
    const SkeletonPose* pose = animator.Pose();
    float time = 0.0f;
    bool loops = false;
    const KeyframeAnimation* animation =
        pose != nullptr && !animator.HasPoseHook() ? animator.SoleAnimation(time, loops) : nullptr;
    if (animation == nullptr) {
        return false;
    }
    key.model = &pose->Model();
    key.animation = animation;
    key.skin = pose->SkinIndex();
    key.frame = static_cast<int32_t>(std::lround(time / kFrameSeconds));
    const auto frames = static_cast<int32_t>(std::lround(animation->Duration() / kFrameSeconds));
    if (loops && frames > 0) {
        key.frame %= frames;  // the end of a loop is its start
    }
    key.loop = loops;
    key.mirrored = pose->Mirrored();
    return true;
}

bool SkeletonPoseCache::LooksAlike(const Look& kept, const SkeletonPose& pose) {
    if (&pose.Model() != kept.model.get() || !(pose.Tint() == kept.tint)) {
        return false;
    }
    for (int i = 0; i < pose.SlotCount(); ++i) {
        const Slot& slot = pose.SlotAt(i);
        if (!(SlotLook{slot.Attachment(), slot.Tint()} == kept.slots[i])) {
            return false;
        }
    }
    return true;
}

const PosedGeometry* SkeletonPoseCache::Find(const SkeletonAnimator& animator, Match* match) {
    Key key;
    if (!KeyOf(animator, key)) {
        return nullptr;
    }
    const SkeletonPose& pose = *animator.Pose();
    const auto found = poses_.find(key);
    uint32_t look = kNoLook;
    const PosedGeometry* geometry = nullptr;
    if (found == poses_.end()) {
        geometry = Keep(key, animator, look);
    } else {
        const Pose& kept = *found->second;
        const bool unchanged = match != nullptr && match->look == kept.look &&
                               match->poseSerial == pose.Serial() &&
                               match->lookVersion == pose.LookVersion();
        if (unchanged || LooksAlike(looks_[kept.look], pose)) {
            look = kept.look;
            geometry = &kept.geometry;
        }
    }
    if (match != nullptr) {
        *match = {pose.Serial(), pose.LookVersion(), look};
    }
    return geometry;
}

// Looks are few (a skin or two, a tint), so a new pose's is searched for among them in turn.
uint32_t SkeletonPoseCache::LookOf(const SkeletonPose& pose) {
    for (size_t i = 0; i < looks_.size(); ++i) {
        if (LooksAlike(looks_[i], pose)) {
            return static_cast<uint32_t>(i);
        }
    }
    Look& look = looks_.emplace_back();
    look.model = pose.SharedModel();
    look.tint = pose.Tint();
    look.slots.reserve(static_cast<size_t>(pose.SlotCount()));
    for (int i = 0; i < pose.SlotCount(); ++i) {
        look.slots.push_back({pose.SlotAt(i).Attachment(), pose.SlotAt(i).Tint()});
    }
    return static_cast<uint32_t>(looks_.size() - 1);
}

const PosedGeometry* SkeletonPoseCache::Keep(const Key& key, const SkeletonAnimator& animator,
                                             uint32_t& look) {
    if (poses_.size() >= kMaxPoses) {
        return nullptr;
    }
    const SkeletonPose& pose = *animator.Pose();
    auto kept = std::make_unique<Pose>();
    kept->model = pose.SharedModel();
    kept->look = LookOf(pose);
    kept->geometry.Build(pose);
    look = kept->look;
    const PosedGeometry* geometry = &kept->geometry;
    poses_.emplace(key, std::move(kept));
    return geometry;
}

}  // namespace engine
