/*
 * Keeps a list of part drawables on child objects, in which the first shown_ entries are in use
 * and the rest wait, inactive, to be used again. AddPart moves that boundary forward by waking a
 * waiting part or appending a new one, HideParts moves it back to zero, and ClearParts empties the
 * list. The entries are Refs, so a part destroyed elsewhere is noticed when its entry is read.
 * Slot calls go to the animator looked up on the owner at each call.
 */
#include "engine/render/SkeletonSplit.h"

#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonGeometry.h"
#include "engine/data/FieldList.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/SkeletonMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

void SkeletonSplit::DescribeFields(FieldList<SkeletonSplit>&) {}

void SkeletonSplit::OnCreated() {
    // A split added after the skeleton mesh started looking for one still gets used.
    if (auto* mesh = Owner()->FindComponent<SkeletonMesh>()) {
        mesh->SetSplit(this);
    }
}

SkeletonAnimator* SkeletonSplit::Animator() const {
    return Owner() != nullptr ? Owner()->FindComponent<SkeletonAnimator>() : nullptr;
}

bool SkeletonSplit::AddSlot(std::string_view slot) {
    SkeletonAnimator* animator = Animator();
    return animator != nullptr && animator->AddSeparator(slot);
}

void SkeletonSplit::ClearSlots() {
    if (SkeletonAnimator* animator = Animator()) {
        animator->ClearSeparators();
    }
}

MeshDrawable* SkeletonSplit::AddPart(std::string_view layer, int32_t order) {
    World* world = OwnerWorld();
    if (world == nullptr) {
        return nullptr;
    }
    MeshDrawable* drawable = TakeHiddenPart();
    // With no waiting part left, shown_ equals the list's size, so the appended part lands
    // directly after the shown ones.
    if (drawable == nullptr) {
        SceneObject* child = world->CreateObject("", Owner());
        drawable = child->AddComponent<MeshDrawable>();
        parts_.emplace_back(drawable);
        ++shown_;
    }
    drawable->SetSortingLayer(layer);
    drawable->SetSortingOrder(order);
    return drawable;
}

MeshDrawable* SkeletonSplit::TakeHiddenPart() {
    // Erasing a dead entry brings the next one to the same index, so shown_ advances only for a
    // living part. With shown_ at 2 and the third of four entries dead, that entry goes and the
    // fourth is taken at index 2, leaving shown_ at 3.
    while (shown_ < parts_.size()) {
        MeshDrawable* part = parts_[shown_].Get();
        if (part != nullptr && !part->IsDestroyRequested()) {
            part->Owner()->SetActive(true);
            ++shown_;
            return part;
        }
        parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(shown_));
    }
    return nullptr;
}

void SkeletonSplit::PrepareParts(size_t count) {
    World* world = OwnerWorld();
    SkeletonAnimator* animator = Animator();
    if (world == nullptr || animator == nullptr || animator->Pose() == nullptr) {
        return;
    }
    const SkeletonGeometry::Capacity most = SkeletonGeometry::MostOf(animator->Pose()->Model());
    animator->ReserveSeparators(count > 0 ? count - 1 : 0);  // n parts end at n - 1 slots
    parts_.reserve(count);
    // Entries already in the list count: with 2 present and a count of 5, three are made. shown_
    // stays as it is, so the new ones join those put aside.
    while (parts_.size() < count) {
        SceneObject* child = world->CreateObject("", Owner());
        auto* drawable = child->AddComponent<MeshDrawable>();
        drawable->ReserveGeometry(most.vertices, most.indices);
        child->SetActive(false);
        parts_.emplace_back(drawable);
    }
}

void SkeletonSplit::HideParts() {
    for (size_t i = 0; i < shown_; ++i) {
        if (MeshDrawable* part = Part(i)) {
            part->ClearGeometry();
            part->Owner()->SetActive(false);
        }
    }
    shown_ = 0;
}

void SkeletonSplit::ClearParts() {
    World* world = OwnerWorld();
    for (const Ref<MeshDrawable>& part : parts_) {
        if (part.IsAlive() && world != nullptr) {
            world->Destroy(part->Owner());
        }
    }
    parts_.clear();
    shown_ = 0;
}

MeshDrawable* SkeletonSplit::Part(size_t index) const {
    // The index is not checked and must lie within the list. A part whose destruction was
    // requested counts as gone even while its Ref still reaches it.
    MeshDrawable* part = parts_[index].Get();
    return part != nullptr && !part->IsDestroyRequested() ? part : nullptr;
}

bool SkeletonSplit::HoldsPart(const SceneObject* object) const {
    for (const Ref<MeshDrawable>& part : parts_) {
        const MeshDrawable* drawable = part.Get();
        // Unlike Part, this still recognises a listed object that is waiting to be destroyed.
        if (drawable != nullptr && drawable->Owner() == object) {
            return true;
        }
    }
    return false;
}

bool SkeletonSplit::IsSplitting() const {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    for (size_t i = 0; i < shown_; ++i) {
        if (Part(i) != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
