/*
 * Turns a posed skeleton into one coloured triangle list by walking its slots in draw order and
 * appending each shown shape to shared vertex and index arrays. Build maps the shapes through the
 * pose's world bones and closes a part at each separator, while BuildUnplaced composes bone maps
 * of its own, keeps a single part and measures the box. Both begin with Reset, which empties the
 * arrays and opens the first part; AddSlotAt adds to the last part, so one must exist before any
 * slot.
 */
#include "engine/anim/SkeletonGeometry.h"

#include <algorithm>

#include "engine/anim/SkeletonPose.h"

namespace engine {

// Each slot counts at its largest attachment over all skins.
SkeletonGeometry::Capacity SkeletonGeometry::MostOf(const SkeletonModel& model) {
    Capacity most;
    most.slots = model.Slots().size();
    most.bones = model.Bones().size();
    for (size_t slot = 0; slot < model.Slots().size(); ++slot) {
        size_t vertices = 0;
        size_t indices = 0;
        for (const SkeletonModel::Skin& skin : model.Skins()) {
            // A skin's table may end before the slot list does; the slots past its end have no
            // shapes in that skin.
            if (slot >= skin.bySlot.size()) {
                continue;
            }
            for (const auto& [name, shape] : skin.bySlot[slot]) {
                // The two maxima are taken apart and may come from different shapes: 5 vertices
                // with 6 indices and 4 vertices with 9 indices count as 5 and 9.
                vertices = std::max(vertices, shape.Vertices().size());
                indices = std::max(indices, shape.Indices().size());
            }
        }
        most.vertices += vertices;
        most.indices += indices;
    }
    return most;
}

void SkeletonGeometry::Reserve(const Capacity& capacity) {
    vertices_.reserve(capacity.vertices);
    indices_.reserve(capacity.indices);
    slotRanges_.reserve(capacity.slots);
    parts_.reserve(capacity.slots + 1);  // separators split at slots
    boneMaps_.reserve(capacity.bones);
}

void SkeletonGeometry::Reset() {
    vertices_.clear();
    indices_.clear();
    slotRanges_.clear();
    parts_.clear();
    parts_.push_back({});
    // Build does not fill the box, so without this it would keep the one of an earlier
    // BuildUnplaced.
    bounds_ = {};
}

void SkeletonGeometry::Build(const SkeletonPose& pose, std::span<const int> separators,
                             const Affine2& space) {
    Reset();
    for (int slot = 0; slot < pose.SlotCount(); ++slot) {
        AddSlot(pose, slot, space);
        // Looking the slot up among the separators makes their order irrelevant and lets a
        // duplicate close one part only. A separator slot that draws nothing still closes its
        // part. With 3 slots and separators {1}, the parts hold slots 0 and 1, then slot 2.
        if (std::find(separators.begin(), separators.end(), slot) != separators.end()) {
            ClosePart();
        }
    }
}

// The bones are composed here from their local maps (as the last SkeletonPose::ComputeWorld
// made them), as ComputeWorld does but from a root holding only the mirror, so the result does
// not depend on where the skeleton stands. Bones come parent first, so one pass does.
void SkeletonGeometry::BuildUnplaced(const SkeletonPose& pose) {
    Reset();
    boneMaps_.resize(static_cast<size_t>(pose.BoneCount()));
    const Affine2 root = Affine2::FromPlacement({}, 0.0f, {pose.Mirrored() ? -1.0f : 1.0f, 1.0f});
    for (int i = 0; i < pose.BoneCount(); ++i) {
        const Bone& bone = pose.BoneAt(i);
        boneMaps_[i] =
            (bone.Parent() != nullptr ? boneMaps_[bone.Parent()->Index()] : root) * bone.LocalMap();
    }
    for (int slot = 0; slot < pose.SlotCount(); ++slot) {
        AddSlotAt(pose, slot, boneMaps_[pose.SlotAt(slot).AttachedBone().Index()]);
    }
    // front() needs at least one vertex; with none the box stays as Reset left it.
    if (vertices_.empty()) {
        return;
    }
    Vec2 low = vertices_.front().position;
    Vec2 high = low;
    for (const Vertex& v : vertices_) {
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y)};
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y)};
    }
    bounds_ = Bounds2::FromMinMax(low, high);
}

void SkeletonGeometry::AddSlot(const SkeletonPose& pose, int slotIndex, const Affine2& space) {
    AddSlotAt(pose, slotIndex, space * pose.SlotAt(slotIndex).AttachedBone().World());
}

// Measured hot path: every vertex of every shown shape, each build.
void SkeletonGeometry::AddSlotAt(const SkeletonPose& pose, int slotIndex, const Affine2& map) {
    const Slot& slot = pose.SlotAt(slotIndex);
    const ShapeAttachment* shape = slot.Attachment();
    if (shape == nullptr || shape->IsPoint()) {
        return;
    }
    const Color color = pose.Tint() * slot.Tint() * shape->Tint();
    if (color.a <= 0.0f) {
        return;
    }
    // A shape's indices count from its own first vertex, so they are shifted by the number of
    // vertices stored before it: after 4 earlier vertices, index 2 becomes 6. This must be taken
    // before the shape's vertices are added.
    const auto base = static_cast<uint32_t>(vertices_.size());
    for (const Vec2& v : shape->Vertices()) {
        vertices_.push_back({map.Apply(v), color});
    }
    const auto first = static_cast<uint32_t>(indices_.size());
    for (uint16_t index : shape->Indices()) {
        indices_.push_back(base + index);
    }
    slotRanges_.push_back({slotIndex, first, static_cast<uint32_t>(indices_.size()) - first});
    Part& part = parts_.back();
    part.indexCount += static_cast<uint32_t>(indices_.size()) - first;
    ++part.slotRangeCount;
}

void SkeletonGeometry::ClosePart() {
    // The new part starts at the current ends of both lists with zero counts, which AddSlotAt then
    // raises. After 12 indices in 2 slot ranges it is {12, 0, 2, 0}.
    parts_.push_back(
        {static_cast<uint32_t>(indices_.size()), 0, static_cast<uint32_t>(slotRanges_.size()), 0});
}

}  // namespace engine
