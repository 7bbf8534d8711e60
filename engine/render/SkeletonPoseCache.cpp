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

// Called for every drawn skeleton each frame: a few comparisons before the lookup.
bool SkeletonPoseCache::KeyOf(const SkeletonAnimator& animator, Key& key) {
    const SkeletonPose* pose = animator.Pose();
    const AnimationTracks* tracks = animator.Tracks();
    if (pose == nullptr || tracks == nullptr || animator.HasPoseHook()) {
        return false;
    }
    const TrackPlayback* playing = nullptr;
    for (int track = 0; track < AnimationTracks::kMaxTracks; ++track) {
        const TrackPlayback* entry = tracks->Current(track);
        if (entry == nullptr) {
            continue;
        }
        if (playing != nullptr || entry->IsFadeOut() || entry->IsBlending()) {
            return false;
        }
        playing = entry;
    }
    if (playing == nullptr) {
        return false;
    }
    key.model = &pose->Model();
    key.animation = playing->Animation();
    key.skin = pose->SkinIndex();
    key.frame = static_cast<int32_t>(std::lround(playing->AnimationTime() / kFrameSeconds));
    const auto frames = static_cast<int32_t>(std::lround(key.animation->Duration() / kFrameSeconds));
    if (playing->Loops() && frames > 0) {
        key.frame %= frames;  // the end of a loop is its start
    }
    key.loop = playing->Loops();
    key.mirrored = pose->Mirrored();
    return true;
}

bool SkeletonPoseCache::LooksAlike(const Pose& kept, const SkeletonAnimator& animator) {
    const SkeletonPose& pose = *animator.Pose();
    if (!(pose.Tint() == kept.tint)) {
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

const PosedGeometry* SkeletonPoseCache::Find(const SkeletonAnimator& animator) {
    Key key;
    if (!KeyOf(animator, key)) {
        return nullptr;
    }
    const auto found = poses_.find(key);
    if (found == poses_.end()) {
        return Keep(key, animator);
    }
    return LooksAlike(*found->second, animator) ? &found->second->geometry : nullptr;
}

const PosedGeometry* SkeletonPoseCache::Keep(const Key& key, const SkeletonAnimator& animator) {
    if (poses_.size() >= kMaxPoses) {
        return nullptr;
    }
    const SkeletonPose& pose = *animator.Pose();
    auto kept = std::make_unique<Pose>();
    kept->model = pose.SharedModel();
    kept->tint = pose.Tint();
    kept->slots.reserve(static_cast<size_t>(pose.SlotCount()));
    for (int i = 0; i < pose.SlotCount(); ++i) {
        kept->slots.push_back({pose.SlotAt(i).Attachment(), pose.SlotAt(i).Tint()});
    }
    kept->geometry.Build(pose);
    const PosedGeometry* geometry = &kept->geometry;
    poses_.emplace(key, std::move(kept));
    return geometry;
}

}  // namespace engine
