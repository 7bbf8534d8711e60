#include "engine/render/SkeletonMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/data/FieldList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkeletonSplit.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

void SkeletonMesh::DescribeFields(FieldList<SkeletonMesh>&) {}

SkeletonMesh::~SkeletonMesh() {
    Unqueue();
}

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
// itself. So the triangles are built in the node's units (the inverse node placement joins
// each bone's map, once per slot), and a part drawable on a child object placed elsewhere
// gets its share mapped on from there.

void SkeletonMesh::SetAnimator(SkeletonAnimator* animator) {
    animator_ = animator;
}

void SkeletonMesh::SetSplit(SkeletonSplit* split) {
    split_ = split;
}

// A mesh made with its skeleton (a template's, a pool's effect) sizes its buffers now, so its
// first drawn frame, which may come long after in the middle of a fight, allocates nothing.
void SkeletonMesh::OnCreated() {
    FindPeers();
    const SkeletonAnimator* animator = animator_.Get();
    const MeshDrawable* drawable = drawable_.Get();
    if (animator == nullptr || animator->Pose() == nullptr || drawable == nullptr) {
        return;
    }
    const bool onThisNode = drawable->Owner() == Owner();
    ReserveFor(*animator, onThisNode, !onThisNode || split_.Get() != nullptr);
}

void SkeletonMesh::OnFirstFrame() {
    FindPeers();
}

void SkeletonMesh::ReserveFor(const SkeletonAnimator& animator, bool ownPose, bool placed) {
    const bool sizeOwn = ownPose && !ownReserved_;
    const bool sizePlaced = placed && !geometrySized_;
    if (!sizeOwn && !sizePlaced) {
        return;  // the every-frame case: finding the largest pose walks the whole model
    }
    const SkeletonGeometry::Capacity most = SkeletonGeometry::MostOf(animator.Pose()->Model());
    if (sizeOwn) {
        own_.Reserve(most);
        ownReserved_ = true;
    }
    if (sizePlaced) {
        geometry_.Reserve(most);
        geometrySized_ = true;
    }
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

RenderSystem* SkeletonMesh::Render() const {
    const World* world = OwnerWorld();
    return world != nullptr ? RenderSystem::Of(*world) : nullptr;
}

// A world without a render system draws nothing (a headless battle), so nothing is built.
void SkeletonMesh::LateTick() {
    RenderSystem* render = Render();
    if (render != nullptr && render->FrameWanted()) {
        render->QueueMesh(*this);
    }
}

void SkeletonMesh::Unqueue() {
    if (queuedIn_ != nullptr) {
        queuedIn_->DropQueuedMesh(*this);
    }
}

void SkeletonMesh::Refresh() {
    RefreshFor(Render());
}

void SkeletonMesh::RefreshFor(RenderSystem* render) {
    if (!animator_ || !drawable_) {
        FindPeers();
    }
    SkeletonAnimator* animator = animator_.Get();
    MeshDrawable* drawable = drawable_.Get();
    const SkeletonSplit* split = split_.Get();
    lastAnimator_ = animator;
    lastPose_ = animator != nullptr ? animator->Pose() : nullptr;
    lastDrawable_ = drawable;
    const bool splitting = split != nullptr && split->IsSplitting();
    if (animator == nullptr || animator->Pose() == nullptr) {
        ClearAll(drawable, split);  // nothing to pose
        return;
    }
    // The drawable on this node places the pose itself, and draws nothing for a node squashed
    // to nothing, so this node's placement is not needed here.
    if (!splitting && drawable != nullptr && drawable->Owner() == Owner()) {
        ShowPosed(*animator, *drawable, split, render);
        return;
    }
    Affine2 worldToNode;
    if (!Invert(Owner()->PlaneMap(), worldToNode)) {
        ClearAll(drawable, split);  // a node squashed to nothing
        return;
    }
    ReserveFor(*animator, false, true);
    geometry_.Build(*animator->Pose(), splitting ? animator->Separators() : std::span<const int>{},
                    worldToNode);
    if (splitting) {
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
    if (drawable != nullptr) {
        Feed(*drawable, 0, static_cast<uint32_t>(geometry_.Indices().size()));
    }
}

// The drawable on this node draws the pose straight from a build relative to the skeleton's
// origin, which its node placement puts in the world: a shared one when the render system
// keeps this pose, else this mesh's own.
void SkeletonMesh::ShowPosed(const SkeletonAnimator& animator, MeshDrawable& drawable,
                             const SkeletonSplit* split, RenderSystem* render) {
    if (fedParts_ && split != nullptr) {
        ClearParts(*split);
    }
    fedParts_ = false;
    // Sized once for the model's largest pose: the skeleton drawing alone later (a blend, a
    // hook) then costs no allocation.
    ReserveFor(animator, true, false);
    const PosedGeometry* shared = render != nullptr && render->PoseSharing()
                                      ? render->SharedPoses().Find(animator, &match_)
                                      : nullptr;
    if (shared == nullptr) {
        own_.Build(*animator.Pose());
    }
    drawable.ShowPosed(shared != nullptr ? shared : &own_);
}

// A stopped mesh leaves its drawable showing the last pose. A shared one is let go by the
// render system once nobody stands in it, so the drawable is handed a copy in this mesh's own
// build, which was sized for the model and so takes it without allocating.
void SkeletonMesh::OnDisabled() {
    if (RenderSystem* render = queuedIn_) {
        // Stopped after this frame's late tick: it still shows the pose of that tick.
        Unqueue();
        RefreshFor(render);
    }
    MeshDrawable* drawable = drawable_.Get();
    if (drawable != nullptr && drawable->Posed() != nullptr && drawable->Posed() != &own_) {
        own_ = *drawable->Posed();
        drawable->ShowPosed(&own_);
    }
}

void SkeletonMesh::OnDestroyed() {
    Unqueue();
    if (MeshDrawable* drawable = drawable_.Get(); drawable != nullptr && drawable->Posed() != nullptr) {
        drawable->ShowPosed(nullptr);
    }
}

void SkeletonMesh::ClearAll(MeshDrawable* drawable, const SkeletonSplit* split) {
    if (drawable != nullptr) {
        drawable->ClearGeometry();
    }
    if (split != nullptr) {
        ClearParts(*split);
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
    const bool sameNode = target.Owner() == Owner();
    Affine2 toTarget;
    if (indexCount == 0 || (!sameNode && !MapToTarget(target, toTarget))) {
        target.ClearGeometry();
        return;
    }
    const auto& indices = geometry_.Indices();
    const auto& vertices = geometry_.Vertices();
    // A part's slots are consecutive, so its vertices are one run of the whole buffer.
    uint32_t low = 0;
    uint32_t high = static_cast<uint32_t>(vertices.size()) - 1;
    if (indexCount != indices.size()) {
        low = std::numeric_limits<uint32_t>::max();
        high = 0;
        for (uint32_t i = firstIndex; i < firstIndex + indexCount; ++i) {
            low = std::min(low, indices[i]);
            high = std::max(high, indices[i]);
        }
    }
    const MeshDrawable::GeometryBuffers out = target.EditGeometry(high - low + 1, indexCount);
    MeshVertex* v = out.vertices.data();
    for (uint32_t i = low; i <= high; ++i) {
        const Vec2 p = vertices[i].position;
        *v++ = {sameNode ? p : toTarget.Apply(p), vertices[i].color};
    }
    for (uint32_t i = 0; i < out.indices.size(); ++i) {
        out.indices[i] = indices[firstIndex + i] - low;
    }
}

bool SkeletonMesh::MapToTarget(const MeshDrawable& target, Affine2& out) const {
    Affine2 worldToTarget;
    if (!Invert(target.NodeToWorld(), worldToTarget)) {
        return false;
    }
    out = worldToTarget * Owner()->PlaneMap();
    return true;
}

}  // namespace engine
