#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Affine2.h"
#include "engine/math/Bounds2.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {

class SkeletonModel;
class SkeletonPose;

// Coloured triangles of a posed skeleton in world units (or a space mapped from them), ready
// for a renderer. The owner keeps one and refills it every frame; after the first frames it
// no longer allocates.
//
// Slots are drawn in draw order. Separator slots split that order into parts a renderer may
// sort on layers of their own: each separator slot closes a part (it belongs to the part it
// closes) and the next part starts after it, so n separators give n + 1 parts (some may be
// empty). Slots without a shape, or whose colour has no alpha, add no triangles.
class SkeletonGeometry {
public:
    struct Vertex {
        Vec2 position;
        Color color;  // skeleton tint x slot colour x attachment colour
    };

    // The triangles of one drawn slot: indices [firstIndex, firstIndex + indexCount).
    struct SlotRange {
        int slot = 0;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    // One separation part: its index range and its slot ranges.
    struct Part {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        uint32_t firstSlotRange = 0;
        uint32_t slotRangeCount = 0;
    };

    // Replaces the contents with the triangles of `pose` (its world transforms as last
    // computed). `separators` are slot indices; unknown ones are ignored. The positions come
    // out in world units mapped by `space`: a renderer passes the map from the world into its
    // node's units and gets them there for one map product per slot, not one per vertex.
    void Build(const SkeletonPose& pose, std::span<const int> separators = {},
               const Affine2& space = {});
    // The same triangles relative to the skeleton's own origin: the bones' local placements
    // (as of the pose's last ComputeWorld) composed from the root (mirrored when the pose is),
    // without the pose's placement in the world. Two poses with the same local placements give the same numbers, wherever they
    // stand, so one build can be drawn at many places. Fills Bounds() as well.
    void BuildUnplaced(const SkeletonPose& pose);
    // The most a pose of `model` can draw, whatever its skin and the attachments it shows.
    struct Capacity {
        size_t vertices = 0;
        size_t indices = 0;
        size_t slots = 0;
        size_t bones = 0;
    };
    static Capacity MostOf(const SkeletonModel& model);
    // Makes room for `capacity`, so no build of such a pose allocates.
    void Reserve(const Capacity& capacity);

    // The box around the vertices of the last BuildUnplaced; empty when nothing is drawn.
    const Bounds2& Bounds() const { return bounds_; }

    const std::vector<Vertex>& Vertices() const { return vertices_; }
    // Three per triangle, indexing Vertices().
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<SlotRange>& SlotRanges() const { return slotRanges_; }
    const std::vector<Part>& Parts() const { return parts_; }

private:
    void AddSlot(const SkeletonPose& pose, int slot, const Affine2& space);
    void AddSlotAt(const SkeletonPose& pose, int slot, const Affine2& map);
    void ClosePart();
    void Reset();

    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<SlotRange> slotRanges_;
    std::vector<Part> parts_;
    std::vector<Affine2> boneMaps_;  // BuildUnplaced's per-bone maps, kept for their capacity
    Bounds2 bounds_;
};

}  // namespace engine
