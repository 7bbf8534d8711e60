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
    // A child object of the node with a mesh drawable on `layer` at `order`, drawing the next
    // part: one put aside by HideParts when there is one, else a new one. Skeleton parts
    // beyond the last drawable go to the last one, so nothing of the skeleton vanishes when
    // there are fewer drawables than parts.
    MeshDrawable* AddPart(std::string_view layer, int32_t order);
    // Makes part objects, put aside, until there are `count` in all, each with room for the
    // skeleton's largest pose: the splits to come then make and allocate nothing.
    void PrepareParts(size_t count);
    // Puts the part objects aside, inactive and empty, for the next AddPart calls to take up
    // again: a pooled effect splitting at every use then makes no objects after its first.
    void HideParts();
    // Destroys the part objects, shown and put aside (at the end of the frame), and forgets
    // them.
    void ClearParts();
    size_t PartCount() const { return shown_; }
    // Null once the part's object was destroyed.
    MeshDrawable* Part(size_t index) const;
    // Whether the object is one of the part objects, shown or put aside.
    bool HoldsPart(const SceneObject* object) const;

    // Enabled, active and with at least one part drawable left.
    bool IsSplitting() const;

protected:
    void OnCreated() override;

private:
    SkeletonAnimator* Animator() const;
    // The first part put aside that still lives, moved to the end of the shown ones; null when
    // none is left (the dead ones are forgotten).
    MeshDrawable* TakeHiddenPart();

    // The parts shown first, then those put aside.
    std::vector<Ref<MeshDrawable>> parts_;
    size_t shown_ = 0;
};

}  // namespace engine
