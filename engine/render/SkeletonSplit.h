#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/object/Ref.h"

namespace engine {

template <class T>
class FieldList;

class MeshDrawable;
class SkeletonAnimator;

// Splits the drawing of the skeleton on its node into parts that sort apart: a ground crack
// under the units with its debris over them. The split slots (kept by the node's animator,
// see SkeletonGeometry) say where each part ends; each part is drawn by a mesh drawable on a
// child object of the node, made by AddPart, with its own sorting layer and order. While the
// split is enabled and has a part drawable, SkeletonMesh feeds the parts and the node's own
// mesh drawable draws nothing.
class SkeletonSplit : public Component {
public:
    // Nothing authored: the parts come from code, the peers from the node.
    static void DescribeFields(FieldList<SkeletonSplit>& f);

    // --- Split slots
    // Ends a part after the named slot. False for an unknown slot or without an animator.
    bool AddSlot(std::string_view slot);
    void ClearSlots();

    // --- Part drawables
    // A new child object of the node with a mesh drawable on `layer` at `order`, drawing the
    // next part. Skeleton parts beyond the last drawable go to the last one, so nothing of the
    // skeleton vanishes when there are fewer drawables than parts.
    MeshDrawable* AddPart(std::string_view layer, int32_t order);
    // Destroys the part objects (at the end of the frame) and forgets them.
    void ClearParts();
    size_t PartCount() const { return parts_.size(); }
    // Null once the part's object was destroyed.
    MeshDrawable* Part(size_t index) const;

    // Enabled, active and with at least one part drawable left.
    bool IsSplitting() const;

protected:
    void OnCreated() override;

private:
    SkeletonAnimator* Animator() const;

    std::vector<Ref<MeshDrawable>> parts_;
};

}  // namespace engine
