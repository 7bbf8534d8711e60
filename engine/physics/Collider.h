#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Affine2.h"
#include "engine/math/Bounds2.h"
#include "engine/math/Vec2.h"
#include "engine/physics/ColliderGap.h"
#include "engine/physics/ConvexShape2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class PhysicsWorld2D;
template <class T>
class FieldList;

// The kinds of 2D collider, in the order a node's first collider is looked for. OTHER is a
// shape made outside the engine.
enum class ColliderShape : uint8_t { BOX, CIRCLE, CAPSULE, POLYGON, OTHER };

// The base of the 2D colliders (box, circle, capsule, polygon): a convex shape placed by its
// scene object's world placement (position, rotation and scale through the whole parent
// chain; z is dropped) and on that object's layer. While it is active and enabled it sits in
// the broadphase of its World's PhysicsWorld2D, where the queries find it, and follows its
// node as it moves. Pairs of overlapping colliders with at least one trigger among them are
// reported to TriggerContactListener components on the two objects.
//
// Colliders start on a cache line of their own, so the state a move or a query reads first
// comes in one line.
class alignas(64) Collider : public Component {
public:
    // Data fields: "offset", "trigger".
    static void DescribeFields(FieldList<Collider>& f);

    // A new collider of `kind` with its default shape on `node`; null for OTHER.
    static Collider* AddTo(SceneObject& node, ColliderShape kind, bool trigger);

    virtual ColliderShape ShapeKind() const { return ColliderShape::OTHER; }
    // Takes the offset and the shape's settings (size, radius, points and the like) of `from`,
    // which must be of the same kind; false, changing nothing, for another kind. Trigger and
    // enabled stay as they are.
    virtual bool CopyShapeFrom(const Collider& from);

    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    // The scene object's layer number.
    int Layer() const { return Owner() != nullptr ? Owner()->Layer() : 0; }

    // The shape where it stands now, in world coordinates; also while inactive.
    const ConvexShape2D& WorldShape() const;
    Bounds2 WorldBounds() const { return WorldShape().Bounds(); }
    // Stays the same for as long as WorldShape() gives the same shape: it moves with every
    // rebuild of the shape and reads 0 while a rebuild is due. Lets a caller keep what it read
    // from the shape and see cheaply whether it still holds.
    uint32_t ShapeStamp() const { return shapeStale_ || !watchingPlacement_ ? 0 : shapeStamp_; }
    // The separation from this collider to `other`, both where they stand now.
    ColliderGap DistanceTo(const Collider& other) const;
    // How far `point` lies from the shape where it stands now; 0 inside it.
    float DistanceToPoint(Vec2 point) const;

    // One slot for a lookup made often from this collider, such as the body it belongs to:
    // CachedLookup gives what StoreLookup kept, while the World's structure stamp is still the
    // one it was kept under. Only one kind of lookup may use the slot.
    bool CachedLookup(uint64_t stamp, Component*& found) const {
        found = lookup_;
        return lookupStamp_ == stamp;
    }
    void StoreLookup(uint64_t stamp, Component* found) const {
        lookup_ = found;
        lookupStamp_ = stamp;
    }

protected:
    Collider(Vec2 offset, bool trigger, bool enabled);

    // Writes the shape in world coordinates for its node's placement.
    virtual void BuildWorldShape(const Affine2& placement, ConvexShape2D& shape) const = 0;
    // Subclasses call this whenever a setting of the shape changes.
    void ShapeChanged();
    // True, with an engine-log error naming the collider, when `value` is negative.
    bool RefuseNegative(float value, std::string_view what) const;
    // The reason data with a negative `value` is refused, or an empty string.
    static std::string NegativeProblem(float value, std::string_view what);
    void LogRefusal(std::string_view reason) const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnPlacementChanged() override;

private:
    friend class PhysicsWorld2D;

    void LeavePhysics();
    // Builds the shape and its box for the node's placement now; gives the box.
    Bounds2 RebuildShape() const;
    // The bounding box of WorldShape(), as the broadphase keeps it.
    const Bounds2& WorldAabb() const;

    // Laid out by use. A move reads and writes the first line, beside the component header:
    // the stale flag, the slot in the list of moved colliders and the physics; then the shape,
    // its box and the broadphase's box, which it rebuilds and compares. The queries read the
    // flags, the shape and its box.
    mutable bool shapeStale_ = true;
    // Where the collider last stood in the physics' list of moved colliders; that entry is its
    // own only while it names its proxy id (the list is emptied at every sync without a visit
    // to the colliders).
    int movedSlot_ = -1;
    // Bookkeeping of the PhysicsWorld2D while the collider is in its broadphase.
    PhysicsWorld2D* physics_ = nullptr;
    bool trigger_;
    // Until the node reports placement changes, the shape is rebuilt on every read.
    bool watchingPlacement_ = false;
    // A TriggerContactListener sits on the object, so its pairs are kept.
    bool heard_ = false;
    // Counted by the PhysicsWorld2D among the members whose shape is rebuilt on every read.
    bool countedUnwatched_ = false;
    int proxyId_ = -1;
    // Counts rebuilds of the shape, so contacts retest only pairs that changed.
    mutable uint32_t shapeStamp_ = 0;
    Vec2 offset_;
    mutable ConvexShape2D shape_;
    mutable Bounds2 aabb_;

    // The box the broadphase keeps for this collider (its world box plus a margin), as the
    // broadphase last set it: a move that keeps within it is settled without asking the tree.
    Bounds2 proxyBox_;
    int heardProxyId_ = -1;
    int memberSlot_ = -1;
    int searchSlot_ = -1;
    int firstContact_ = -1;
    // The layer as the contacts last read it: on joining and whenever its pairs are looked for.
    int contactLayer_ = 0;
    // Structure stamps start at 1, so a fresh slot holds nothing.
    mutable Component* lookup_ = nullptr;
    mutable uint64_t lookupStamp_ = 0;
    // The last round of looking for pairs that this collider took part in. Kept last: a
    // subclass's shape settings follow it on the same line, which a move asks for by it.
    uint64_t searchRound_ = 0;
};

}  // namespace engine
