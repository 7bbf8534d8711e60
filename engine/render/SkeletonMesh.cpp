#include "engine/render/SkeletonMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkeletonSplit.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// The map undoing `map`; false when `map` squashes the plane flat (a zero scale), so nothing
// can be mapped back.
bool Invert(const Affine2& map, Affine2& out) {
    const float det = map.axisX.x * map.axisY.y - map.axisY.x * map.axisX.y;
    if (!(std::fabs(det) > 0.0f) || !std::isfinite(det)) {
        return false;
    }
    const Vec2 ix{map.axisY.y / det, -map.axisX.y / det};
    const Vec2 iy{-map.axisY.x / det, map.axisX.x / det};
    out = {-(ix * map.origin.x + iy * map.origin.y), ix, iy};
    return true;
}

}  // namespace

// The animator poses the skeleton in world units, because game code asks bones where they
// are in the world; a drawable takes its triangles in its node's units and places them
// itself. So each drawable's share goes back through the inverse of the drawable's own
// placement, which also lets a part drawable on a child object sit anywhere.

void SkeletonMesh::SetAnimator(SkeletonAnimator* animator) {
    animator_ = animator;
}

void SkeletonMesh::SetSplit(SkeletonSplit* split) {
    split_ = split;
}

void SkeletonMesh::OnFirstFrame() {
    FindPeers();
}

void SkeletonMesh::FindPeers() {
    const SceneObject* node = Owner();
    if (!animator_) {
        animator_ = node->FindComponent<SkeletonAnimator>();
    }
    if (!drawable_) {
        drawable_ = node->FindComponent<MeshDrawable>();
    }
    if (!split_) {
        split_ = node->FindComponent<SkeletonSplit>();
    }
}

bool SkeletonMesh::FrameWanted() const {
    const World* world = OwnerWorld();
    const RenderSystem* render = world != nullptr ? RenderSystem::Of(*world) : nullptr;
    return render == nullptr || render->FrameWanted();
}

void SkeletonMesh::LateTick() {
    if (FrameWanted()) {
        Refresh();
    }
}

void SkeletonMesh::Refresh() {
    if (!animator_ || !drawable_) {
        FindPeers();
    }
    SkeletonAnimator* animator = animator_.Get();
    MeshDrawable* drawable = drawable_.Get();
    if (animator == nullptr || animator->Pose() == nullptr) {
        if (drawable != nullptr) {
            drawable->ClearGeometry();
        }
        return;
    }
    const SkeletonSplit* split = split_.Get();
    if (split != nullptr && split->IsSplitting()) {
        animator->BuildGeometry(geometry_);
        if (drawable != nullptr) {
            drawable->ClearGeometry();
        }
        FeedParts(*split);
        fedParts_ = true;
        return;
    }
    if (fedParts_ && split != nullptr) {
        ClearParts(*split);  // a stopped split keeps nothing on screen
    }
    fedParts_ = false;
    geometry_.Build(*animator->Pose());
    if (drawable != nullptr) {
        Feed(*drawable, 0, static_cast<uint32_t>(geometry_.Indices().size()));
    }
}

void SkeletonMesh::FeedParts(const SkeletonSplit& split) {
    // Each drawable takes its own part; the last living one also takes any parts beyond it.
    const auto& parts = geometry_.Parts();
    size_t last = 0;
    for (size_t i = 0; i < split.PartCount(); ++i) {
        if (split.Part(i) != nullptr) {
            last = i;
        }
    }
    for (size_t i = 0; i <= last; ++i) {
        MeshDrawable* target = split.Part(i);
        if (target == nullptr) {
            continue;
        }
        if (i >= parts.size()) {
            target->ClearGeometry();
            continue;
        }
        uint32_t count = parts[i].indexCount;
        if (i == last) {
            count = static_cast<uint32_t>(geometry_.Indices().size()) - parts[i].firstIndex;
        }
        Feed(*target, parts[i].firstIndex, count);
    }
}

void SkeletonMesh::ClearParts(const SkeletonSplit& split) {
    for (size_t i = 0; i < split.PartCount(); ++i) {
        if (MeshDrawable* part = split.Part(i)) {
            part->ClearGeometry();
        }
    }
}

void SkeletonMesh::Feed(MeshDrawable& target, uint32_t firstIndex, uint32_t indexCount) {
    // Measured hot path: every skeleton vertex passes here once a drawn frame.
    Affine2 toNode;
    if (indexCount == 0 || !Invert(target.NodeToWorld(), toNode)) {
        target.ClearGeometry();  // nothing to draw, or a node squashed to nothing
        return;
    }
    const auto& indices = geometry_.Indices();
    const auto& vertices = geometry_.Vertices();
    // A part's slots are consecutive, so its vertices are one run of the whole buffer.
    uint32_t low = std::numeric_limits<uint32_t>::max();
    uint32_t high = 0;
    for (uint32_t i = firstIndex; i < firstIndex + indexCount; ++i) {
        low = std::min(low, indices[i]);
        high = std::max(high, indices[i]);
    }
    vertices_.clear();
    for (uint32_t v = low; v <= high; ++v) {
        vertices_.push_back({toNode.Apply(vertices[v].position), vertices[v].color});
    }
    indices_.clear();
    for (uint32_t i = firstIndex; i < firstIndex + indexCount; ++i) {
        indices_.push_back(indices[i] - low);
    }
    target.SetGeometry(vertices_, indices_);
}

}  // namespace engine
