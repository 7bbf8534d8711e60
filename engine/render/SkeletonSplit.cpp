#include "engine/render/SkeletonSplit.h"

#include "engine/anim/SkeletonAnimator.h"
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
    SceneObject* child = world->CreateObject("", Owner());
    auto* drawable = child->AddComponent<MeshDrawable>();
    drawable->SetSortingLayer(layer);
    drawable->SetSortingOrder(order);
    parts_.emplace_back(drawable);
    return drawable;
}

void SkeletonSplit::ClearParts() {
    World* world = OwnerWorld();
    for (const Ref<MeshDrawable>& part : parts_) {
        if (part.IsAlive() && world != nullptr) {
            world->Destroy(part->Owner());
        }
    }
    parts_.clear();
}

MeshDrawable* SkeletonSplit::Part(size_t index) const {
    MeshDrawable* part = parts_[index].Get();
    return part != nullptr && !part->IsDestroyRequested() ? part : nullptr;
}

bool SkeletonSplit::IsSplitting() const {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (Part(i) != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
