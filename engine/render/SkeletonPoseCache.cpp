#include "engine/render/SkeletonPoseCache.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

#include "engine/anim/SkeletonAnimator.h"

namespace engine {

namespace {

// Twice the poses, so the chains stay short.
constexpr size_t kBuckets = 2 * SkeletonPoseCache::kMaxPoses;

size_t Mix(size_t h, size_t value) {
    return (h ^ value) * 0x100000001b3ull;
}

}  // namespace

SkeletonPoseCache::SkeletonPoseCache() = default;
SkeletonPoseCache::~SkeletonPoseCache() = default;

size_t SkeletonPoseCache::HashOf(const Key& key) {
    size_t h = std::hash<const void*>{}(key.model);
    h = h * 31 + std::hash<const void*>{}(key.animation);
    h = h * 31 + static_cast<size_t>(key.skin + 1);
    h = h * 31 + static_cast<size_t>(key.frame);
    h = h * 4 + (key.loop ? 2 : 0) + (key.mirrored ? 1 : 0);
    return h ^ (h >> 17);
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

size_t SkeletonPoseCache::LookHash(const SkeletonPose& pose) {
    const auto bits = [](float value) { return static_cast<size_t>(std::bit_cast<uint32_t>(value)); };
    const auto colour = [&](size_t h, const Color& c) {
        return Mix(Mix(Mix(Mix(h, bits(c.r)), bits(c.g)), bits(c.b)), bits(c.a));
    };
    size_t h = colour(std::hash<const void*>{}(&pose.Model()), pose.Tint());
    for (int i = 0; i < pose.SlotCount(); ++i) {
        const Slot& slot = pose.SlotAt(i);
        h = colour(Mix(h, std::hash<const void*>{}(slot.Attachment())), slot.Tint());
    }
    return h;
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

uint32_t& SkeletonPoseCache::BucketOf(const Key& key) {
    return buckets_[HashOf(key) & (kBuckets - 1)];
}

const PosedGeometry* SkeletonPoseCache::Find(const SkeletonAnimator& animator, Match* match) {
    Key key;
    if (!KeyOf(animator, key)) {
        return nullptr;
    }
    const SkeletonPose& pose = *animator.Pose();
    uint32_t found = buckets_.empty() ? kNone : BucketOf(key);
    while (found != kNone && !(poses_[found].key == key)) {
        found = poses_[found].next;
    }
    uint32_t look = kNone;
    const PosedGeometry* geometry = nullptr;
    if (found == kNone) {
        geometry = Keep(key, animator, look);
    } else {
        const Pose& kept = poses_[found];
        const Look& keptLook = looks_[kept.look];
        const bool unchanged = match != nullptr && match->look == keptLook.serial &&
                               match->poseSerial == pose.Serial() &&
                               match->lookVersion == pose.LookVersion();
        if (unchanged || LooksAlike(keptLook, pose)) {
            look = kept.look;
            geometry = &kept.geometry;
            lastFound_[found] = frame_;
        }
    }
    if (match != nullptr) {
        *match = {pose.Serial(), pose.LookVersion(), look != kNone ? looks_[look].serial : 0};
    }
    return geometry;
}

// All storage is made at once, the first time a pose is kept, at the size the cap allows.
void SkeletonPoseCache::SetBudget(size_t poses) {
    if (poses_ == nullptr) {
        budget_ = std::clamp<size_t>(poses, 1, kMaxPoses);
    }
}

void SkeletonPoseCache::Prepare() {
    poses_ = std::make_unique<Pose[]>(budget_);
    lastFound_.assign(budget_, 0);
    buckets_.assign(kBuckets, kNone);
    rooms_.reserve(64);
    looks_.reserve(budget_);  // a look lives only while a kept pose is in it
    freeLooks_.reserve(budget_);
    liveLooks_.reserve(budget_);
}

// Looks are few (a skin or two, a tint, an animated colour), so a new pose's is searched for
// among them in turn, by hash first.
uint32_t SkeletonPoseCache::LookOf(const SkeletonPose& pose) {
    const size_t hash = LookHash(pose);
    for (const LiveLook& live : liveLooks_) {
        if (live.hash == hash && LooksAlike(looks_[live.look], pose)) {
            return live.look;
        }
    }
    uint32_t index = 0;
    if (freeLooks_.empty()) {
        index = static_cast<uint32_t>(looks_.size());
        looks_.emplace_back();
    } else {
        index = freeLooks_.back();
        freeLooks_.pop_back();
    }
    Look& look = looks_[index];
    look.model = pose.SharedModel();
    look.tint = pose.Tint();
    look.slots.resize(static_cast<size_t>(pose.SlotCount()));
    for (int i = 0; i < pose.SlotCount(); ++i) {
        look.slots[i] = {pose.SlotAt(i).Attachment(), pose.SlotAt(i).Tint()};
    }
    look.hash = hash;
    look.serial = ++lookSerials_;
    look.poses = 0;
    look.listed = static_cast<uint32_t>(liveLooks_.size());
    liveLooks_.push_back({hash, index});
    return index;
}

namespace {

// Every pose a model's animations can show: one per frame of each, mirrored or not.
size_t ReachablePoses(const SkeletonModel& model) {
    size_t poses = 0;
    for (const KeyframeAnimation& animation : model.Animations()) {
        const auto frames = std::lround(animation.Duration() / SkeletonPoseCache::kFrameSeconds);
        poses += 2 * static_cast<size_t>(std::max(frames, 0L) + 1);
    }
    return std::max<size_t>(poses, 1);
}

}  // namespace

// A model seen for the first time gets an empty room; its places come as its poses do.
uint32_t SkeletonPoseCache::RoomOf(const SkeletonModel& model) {
    if (lastRoom_ < rooms_.size() && rooms_[lastRoom_].model == &model) {
        return lastRoom_;
    }
    for (uint32_t i = 0; i < rooms_.size(); ++i) {
        if (rooms_[i].model == &model) {
            return lastRoom_ = i;
        }
    }
    lastRoom_ = static_cast<uint32_t>(rooms_.size());
    rooms_.emplace_back().model = &model;
    return lastRoom_;
}

// The room's next place never used, else the first one on from the hand nobody stood in for
// kIdleFrames (let go now), else one of the places the room grows by; kNone when the room
// is full of poses in use and the budget is spent.
uint32_t SkeletonPoseCache::PlaceIn(Room& room) {
    if (room.used < room.members.size()) {
        return room.members[room.used++];
    }
    const auto count = static_cast<uint32_t>(room.members.size());
    for (uint32_t tried = 0; tried < count; ++tried) {
        const uint32_t index = room.members[room.hand];
        room.hand = room.hand + 1 < count ? room.hand + 1 : 0;
        if (lastFound_[index] + kIdleFrames < frame_) {
            Release(index);
            return index;
        }
    }
    return Grow(room) ? room.members[room.used++] : kNone;
}

// A room's first places: every pose the model's animations can show (one per frame of each,
// mirrored or not), but a quarter of the budget at most. Later growths double the room, up to
// half the budget, so the first models seen never take every place from later ones. Each new
// place gets buffers for the model's largest pose and a look with room for its slots.
bool SkeletonPoseCache::Grow(Room& room) {
    const size_t held = room.members.size();
    const size_t most = std::max<size_t>(budget_ / 2, 1);
    const size_t step = held == 0 ? std::min(ReachablePoses(*room.model),
                                             std::max<size_t>(budget_ / 4, 1))
                                  : std::min(held, most > held ? most - held : 0);
    const auto count = static_cast<uint32_t>(std::min(step, budget_ - posesMade_));
    if (count == 0) {
        return false;
    }
    const SkeletonGeometry::Capacity capacity = SkeletonGeometry::MostOf(*room.model);
    for (uint32_t i = 0; i < count; ++i) {
        room.members.push_back(posesMade_);
        poses_[posesMade_++].geometry.Reserve(capacity);
    }
    for (size_t i = 0; i < count && looks_.size() < budget_; ++i) {
        freeLooks_.push_back(static_cast<uint32_t>(looks_.size()));
        looks_.emplace_back().slots.reserve(room.model->Slots().size());
    }
    return true;
}

const PosedGeometry* SkeletonPoseCache::Keep(const Key& key, const SkeletonAnimator& animator,
                                             uint32_t& look) {
    if (poses_ == nullptr) {
        Prepare();
    }
    const SkeletonPose& pose = *animator.Pose();
    const uint32_t index = PlaceIn(rooms_[RoomOf(pose.Model())]);
    if (index == kNone) {
        return nullptr;
    }
    Pose& kept = poses_[index];
    kept.key = key;
    kept.look = LookOf(pose);
    ++looks_[kept.look].poses;
    kept.geometry.Build(pose);
    uint32_t& bucket = BucketOf(key);
    kept.next = bucket;
    bucket = index;
    lastFound_[index] = frame_;
    ++livePoses_;
    look = kept.look;
    return &kept.geometry;
}

void SkeletonPoseCache::Release(uint32_t index) {
    Pose& pose = poses_[index];
    uint32_t* link = &BucketOf(pose.key);
    while (*link != index) {
        link = &poses_[*link].next;
    }
    *link = pose.next;
    Look& look = looks_[pose.look];
    if (--look.poses == 0) {
        look.model.reset();
        look.serial = 0;
        freeLooks_.push_back(pose.look);
        liveLooks_[look.listed] = liveLooks_.back();
        looks_[liveLooks_[look.listed].look].listed = look.listed;
        liveLooks_.pop_back();
    }
    pose.look = kNone;
    pose.next = kNone;
    --livePoses_;
}

bool SkeletonPoseCache::Holds(const PosedGeometry* geometry) const {
    if (poses_ == nullptr || geometry == nullptr) {
        return false;
    }
    const auto at = reinterpret_cast<uintptr_t>(geometry);
    return at >= reinterpret_cast<uintptr_t>(&poses_[0]) &&
           at < reinterpret_cast<uintptr_t>(&poses_[0] + budget_);
}

void SkeletonPoseCache::EndFrame() {
    ++frame_;
}

}  // namespace engine

