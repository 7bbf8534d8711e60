/*
 * Builds one posed skeleton from a shared model and keeps its bones, slots and look in step. Bone
 * work may wait: DeferBones captures the placement and hands out layers, and a later bone read
 * through the pose carries them out, for all bones or for one chain. Slots are written at once,
 * and Show and SetSlotColor move the look version only when a value really differs. Setting the
 * placement or mirror only stores it, so ComputeWorld must follow to bring the world transforms up
 * to date.
 */
#include "engine/anim/SkeletonPose.h"

#include <atomic>

namespace engine {

namespace {

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Atomic, so poses created on different threads still get distinct serials; relaxed order is
// enough because no other data is published with the number.
uint64_t NextPoseSerial() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

SkeletonPose::SkeletonPose(std::shared_ptr<const SkeletonModel> model)
    : model_(std::move(model)), serial_(NextPoseSerial()) {
    const auto& boneSetups = model_->Bones();
    // Reserved up front: children point at parents inside this vector and slots refer to its
    // bones, so growing it later would leave them dangling.
    bones_.reserve(boneSetups.size());
    for (size_t i = 0; i < boneSetups.size(); ++i) {
        const int parent = boneSetups[i].parent;
        // The parent must come earlier in the model's list, since its element has to exist by now;
        // a negative index makes a root.
        bones_.emplace_back(boneSetups[i], static_cast<int>(i),
                            parent >= 0 ? &bones_[parent] : nullptr);
    }
    const auto& slotSetups = model_->Slots();
    slots_.reserve(slotSetups.size());
    for (size_t i = 0; i < slotSetups.size(); ++i) {
        slots_.emplace_back(slotSetups[i], static_cast<int>(i), bones_[slotSetups[i].bone], *this);
    }
    chain_.assign(bones_.size(), 0);
    // Set before ResetSlots, which looks up the setup attachments in the active skin.
    skin_ = model_->DefaultSkin();
    ResetSlots();
    ComputeWorld();
}

Bone* SkeletonPose::BoneByName(std::string_view name) {
    const int index = model_->BoneIndex(name);
    return index < 0 ? nullptr : &BoneAt(index);
}

Slot* SkeletonPose::SlotByName(std::string_view name) {
    const int index = model_->SlotIndex(name);
    return index < 0 ? nullptr : &slots_[index];
}

void SkeletonPose::ResetBones() {
    // Carries out a waiting deferral first, which clears its flag; left waiting, it would
    // overwrite the reset at the next bone read.
    SettleBones();
    for (Bone& bone : bones_) {
        bone.ResetToSetup();
    }
}

void SkeletonPose::ResetSlots() {
    for (Slot& slot : slots_) {
        SetSlotColor(slot, slot.Setup().color);
        Show(slot, slot.Setup().attachment);
    }
}

bool SkeletonPose::UseSkin(std::string_view name) {
    const int skin = name.empty() ? -1 : model_->SkinIndex(name);
    // An empty name also yields -1 but is a valid request, so only a named skin that was not found
    // fails.
    if (skin < 0 && !name.empty()) {
        return false;
    }
    skin_ = skin;
    for (Slot& slot : slots_) {
        // The name id is kept even when this skin has nothing for it, so switching back shows the
        // attachment again.
        Show(slot, slot.attachmentId_);
    }
    return true;
}

const std::string& SkeletonPose::SkinName() const {
    static const std::string kNone;
    return skin_ >= 0 ? model_->Skins()[skin_].name : kNone;
}

bool SkeletonPose::ShowAttachment(std::string_view slotName, std::string_view attachment) {
    Slot* slot = SlotByName(slotName);
    if (slot == nullptr) {
        return false;
    }
    if (attachment.empty()) {
        Show(*slot, -1);
        return true;
    }
    const int nameId = model_->AttachmentNameId(attachment);
    // Checked before Show, so a failed request leaves the slot as it was.
    if (model_->FindAttachment(skin_, slot->Index(), nameId) == nullptr) {
        return false;
    }
    Show(*slot, nameId);
    return true;
}

void SkeletonPose::ShowAttachmentId(int slot, int nameId) {
    // An unchanged id needs no lookup, because UseSkin already refreshes each slot when the skin
    // changes.
    if (slots_[slot].attachmentId_ != nameId) {
        Show(slots_[slot], nameId);
    }
}

void SkeletonPose::Show(Slot& slot, int nameId) {
    slot.attachmentId_ = nameId;
    const ShapeAttachment* shown = model_->FindAttachment(skin_, slot.Index(), nameId);
    if (slot.attachment_ != shown) {
        slot.attachment_ = shown;
        MarkLookChanged();
    }
}

void SkeletonPose::SetSlotColor(Slot& slot, const Color& color) {
    if (!(slot.color_ == color)) {
        slot.color_ = color;
        MarkLookChanged();
    }
}

bool SkeletonPose::PointInWorld(std::string_view point, Vec2& position, float& rotation) const {
    const int nameId = model_->AttachmentNameId(point);
    if (nameId < 0) {
        return false;
    }
    for (const Slot& slot : slots_) {
        const ShapeAttachment* found = FindPoint(slot.Index(), nameId);
        if (found == nullptr) {
            continue;
        }
        // The point is placed in its bone's space, so the bone's world transform goes on the left;
        // AttachedBone settles deferred bones before it is read.
        const Affine2 world = slot.AttachedBone().World() *
                              Affine2::FromPlacement(found->Position(), found->Rotation(), {1, 1});
        position = world.Translation();
        rotation = world.RotationDegrees();
        return true;
    }
    return false;
}

const ShapeAttachment* SkeletonPose::FindPoint(int slot, int nameId) const {
    const ShapeAttachment* found = model_->FindAttachment(skin_, slot, nameId);
    return found != nullptr && found->IsPoint() ? found : nullptr;
}

void SkeletonPose::SetPlacement(Vec2 position, float rotation, Vec2 scale) {
    position_ = position;
    rotation_ = rotation;
    scale_ = scale;
}

void SkeletonPose::ComputeWorld() {
    SettleBones();
    ++poseVersion_;
    ComposeWorld({position_, rotation_, scale_, mirrored_});
}

Affine2 SkeletonPose::RootMap(const PendingBonePose::Placement& at) {
    // Mirroring flips the sign of the x scale: (2, 1) becomes (-2, 1).
    const Vec2 scale{at.mirrored ? -at.scale.x : at.scale.x, at.scale.y};
    return Affine2::FromPlacement(at.position, at.rotation, scale);
}

void SkeletonPose::ComposeWorld(const PendingBonePose::Placement& at) {
    const Affine2 root = RootMap(at);
    for (Bone& bone : bones_) {
        bone.ComputeWorld(root);
    }
}

void SkeletonPose::BeginAnimationPass() {
    ResetBones();
    // A new pass number makes each slot's colorPass_ stale at once, without visiting the slots.
    ++pass_;
    ++poseVersion_;
}

PendingBonePose& SkeletonPose::DeferBones() {
    // The caller fills the layers after this returns; a bone read through the pose before then
    // would pose from incomplete layers and end the deferral.
    bonesDeferred_ = true;
    deferred_.Start({position_, rotation_, scale_, mirrored_});
    ++pass_;
    ++poseVersion_;
    return deferred_;
}

// Const because the accessors that read bones are: a pose is never a const object, only seen
// through const references, and posing late changes nothing such a reader could have seen.
void SkeletonPose::PoseDeferredBones() const {
    auto& self = const_cast<SkeletonPose&>(*this);
    // Cleared before the layers run: they write through accessors that settle bones, which would
    // otherwise call back into this function without end.
    bonesDeferred_ = false;
    for (Bone& bone : self.bones_) {
        bone.ResetToSetup();
    }
    deferred_.ApplyTo(self);
    self.ComposeWorld(deferred_.At());
}

// The chain's bones take the same steps as in PoseDeferredBones, in the same order (bones list
// their parents before themselves), and no step of another bone touches them: the same floats.
// The bones stay deferred, so a later full read poses every bone again from the layers.
void SkeletonPose::PoseDeferredChain(int index) const {
    auto& self = const_cast<SkeletonPose&>(*this);
    for (Bone* bone = &self.bones_[index]; bone != nullptr; bone = bone->Parent()) {
        chain_[bone->Index()] = 1;
        bone->ResetToSetup();
    }
    // The layers write through the bone accessors, which must not pose everything meanwhile.
    bonesDeferred_ = false;
    deferred_.ApplyTo(self, chain_);
    bonesDeferred_ = true;
    const Affine2 root = RootMap(deferred_.At());
    // The walk above marked the chain from the bone up to its root; going by ascending index
    // computes ancestors first.
    for (size_t i = 0; i < chain_.size(); ++i) {
        if (chain_[i] != 0) {
            self.bones_[i].ComputeWorld(root);
            // Cleared on use, so the next call starts from all zeros again.
            chain_[i] = 0;
        }
    }
}

void SkeletonPose::BlendSlotColor(int slot, const Color& target, float weight) {
    Slot& s = slots_[slot];
    // The first blend of a pass starts from the setup colour, later ones from the result so far.
    // With a setup red of 1, two blends towards 0 at weight 0.5 give 0.5, then 0.25.
    const Color& from = s.colorPass_ != pass_ ? s.Setup().color : s.color_;
    s.colorPass_ = pass_;
    SetSlotColor(s, Lerp(from, target, weight));
}

void SkeletonPose::ResetSlotAttachment(int slot) {
    Show(slots_[slot], slots_[slot].Setup().attachment);
}

}  // namespace engine
