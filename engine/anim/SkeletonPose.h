#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Bone.h"
#include "engine/anim/PendingBonePose.h"
#include "engine/anim/SkeletonModel.h"
#include "engine/anim/Slot.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {

// One posed instance of a skeleton model: its bones with local and world placements, its
// slots in draw order with their attachments and colours, the active skin, an overall colour
// and the placement of the whole skeleton in the world (with an optional mirror along x).
// Bone and slot references stay valid for the pose's lifetime.
//
// The bones may be posed late: the tracks can leave what they would write into the bones as a
// PendingBonePose (DeferBones), and the first call that reads or changes a bone through the
// pose (a bone or slot accessor, a point lookup, ComputeWorld, a new animation pass) poses them
// then, exactly as they would have been posed when deferred. A Bone reference kept from before
// a deferring step is read through the pose again to see the new frame.
class SkeletonPose {
public:
    explicit SkeletonPose(std::shared_ptr<const SkeletonModel> model);
    SkeletonPose(const SkeletonPose&) = delete;
    SkeletonPose& operator=(const SkeletonPose&) = delete;

    const SkeletonModel& Model() const { return *model_; }
    const std::shared_ptr<const SkeletonModel>& SharedModel() const { return model_; }

    // --- Bones and slots
    int BoneCount() const { return static_cast<int>(bones_.size()); }
    Bone& BoneAt(int index) {
        SettleBones();
        return bones_[index];
    }
    const Bone& BoneAt(int index) const {
        SettleBones();
        return bones_[index];
    }
    Bone* BoneByName(std::string_view name);
    // The bone with its world placement, for a reader of that one bone: while the bones wait
    // to be posed, only the bone and its ancestors are posed, exactly as posing them all would
    // pose them, and the rest still waits. The next read of any other kind poses them all.
    const Bone& PosedBone(int index) const {
        if (bonesDeferred_) {
            PoseDeferredChain(index);
        }
        return bones_[index];
    }
    int SlotCount() const { return static_cast<int>(slots_.size()); }
    Slot& SlotAt(int index) { return slots_[index]; }
    const Slot& SlotAt(int index) const { return slots_[index]; }
    Slot* SlotByName(std::string_view name);

    // --- Setup pose
    void ResetBones();
    // Every slot back to its setup attachment (looked up in the active skin) and colour.
    void ResetSlots();

    // --- Skins and attachments
    // Makes `name` the active skin; attachments missing from it come from the "default" skin.
    // Each slot keeps showing the attachment of the same name, now taken from the new skin.
    // An empty name leaves only the default skin. False, changing nothing, for an unknown skin.
    bool UseSkin(std::string_view name);
    const std::string& SkinName() const;
    // The active skin's index in the model; -1 for none.
    int SkinIndex() const { return skin_; }
    // Shows the attachment named `attachment` in the slot named `slot`; an empty attachment
    // name empties the slot. False, changing nothing, when the slot is unknown or no active
    // skin has that attachment for it.
    bool ShowAttachment(std::string_view slot, std::string_view attachment);
    // The same by slot index and attachment name id (-1 hides); used by animation keys.
    void ShowAttachmentId(int slot, int nameId);
    // The world position and rotation (degrees) of the point attachment named `point`, found
    // in the active skin (then the default one) in draw order, whether or not it is shown.
    bool PointInWorld(std::string_view point, Vec2& position, float& rotation) const;

    // --- Colour and placement
    const Color& Tint() const { return tint_; }
    void SetTint(const Color& tint) {
        if (!(tint_ == tint)) {
            tint_ = tint;
            MarkLookChanged();
        }
    }
    // Where the skeleton's origin stands in the world (rotation in degrees).
    void SetPlacement(Vec2 position, float rotation, Vec2 scale);
    bool Mirrored() const { return mirrored_; }
    // Mirrors the skeleton along x (on top of the placement's own scale).
    void SetMirrored(bool mirrored) { mirrored_ = mirrored; }
    // Composes every bone's world transform from its local placement and the placement above.
    void ComputeWorld();

    // --- Animation passes (used by AnimationTracks::Apply)
    // Starts one application of animations: bones go back to their setup pose, and the next
    // colour blend of each slot starts from its setup colour.
    void BeginAnimationPass();
    // Starts one application of animations whose bone part waits: the slots are written now,
    // the bones are posed from the returned layers, at the placement set now, when first read.
    // A deferral still waiting is dropped unposed: this pass replaces the whole pose.
    PendingBonePose& DeferBones();
    bool BonesDeferred() const { return bonesDeferred_; }
    // Room for the layers a deferral may note, so that deferring never allocates.
    void ReserveDeferredLayers(size_t layers, size_t heldFlags) {
        deferred_.Reserve(layers, heldFlags);
    }
    // Poses deferred bones now; nothing when none wait.
    void SettleBones() const {
        if (bonesDeferred_) {
            PoseDeferredBones();
        }
    }
    void BlendSlotColor(int slot, const Color& target, float weight);
    // Puts one property of a slot back to its setup value, after the animation keying it ends.
    void ResetSlotAttachment(int slot);
    void ResetSlotColor(int slot) { SetSlotColor(slots_[slot], slots_[slot].Setup().color); }

    // --- Look
    // What tells this pose's look (tint, slot attachments and colours) apart over time: the
    // pose's own serial, and a version that moves whenever one of them changes value. Equal
    // pairs mean an unchanged look, so a renderer that found it alike before needs no new
    // comparison.
    uint64_t Serial() const { return serial_; }
    uint32_t LookVersion() const { return lookVersion_; }
    // Moves with every animation pass and every ComputeWorld: what made the bones changed.
    uint32_t PoseVersion() const { return poseVersion_; }

private:
    friend class Slot;
    void MarkLookChanged() { ++lookVersion_; }
    void SetSlotColor(Slot& slot, const Color& color);
    void Show(Slot& slot, int nameId);
    void PoseDeferredBones() const;
    void PoseDeferredChain(int index) const;
    void ComposeWorld(const PendingBonePose::Placement& at);
    static Affine2 RootMap(const PendingBonePose::Placement& at);
    const ShapeAttachment* FindPoint(int slot, int nameId) const;

    // What every deferring step writes and what a renderer's pose key reads come first, in
    // the pose's first line or so: the version (compared by the animator's SoleAnimation, which
    // lives right before the pose), the look, the placement and the deferral.
    uint32_t poseVersion_ = 0;
    uint32_t pass_ = 0;
    std::shared_ptr<const SkeletonModel> model_;
    uint64_t serial_;
    Vec2 position_;
    Vec2 scale_{1.0f, 1.0f};
    float rotation_ = 0.0f;
    uint32_t lookVersion_ = 0;
    int skin_ = -1;
    bool mirrored_ = false;
    // Filled by DeferBones and carried out by SettleBones, which the accessors call: posing
    // then is the late half of a pass already made, not a change a reader could tell.
    mutable bool bonesDeferred_ = false;
    PendingBonePose deferred_;

    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    Color tint_;
    // Per bone: whether it is in the chain PoseDeferredChain poses (room made with the pose).
    mutable std::vector<uint8_t> chain_;
};

}  // namespace engine
