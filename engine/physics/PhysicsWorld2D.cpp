#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_common.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriggerContactListener.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Every member is in `tree`; the heard ones are in `heard` too, with the same boxes, so that an
// unheard collider looks for pairs among the few heard ones only.
struct PhysicsWorld2D::Broadphase {
    b2DynamicTree tree;
    b2DynamicTree heard;
};

namespace {

b2AABB ToB2(const Bounds2& box) {
    b2AABB b;
    b.lowerBound.Set(box.min.x, box.min.y);
    b.upperBound.Set(box.max.x, box.max.y);
    return b;
}

Bounds2 FromB2(const b2AABB& box) {
    return Bounds2::FromMinMax({box.lowerBound.x, box.lowerBound.y},
                               {box.upperBound.x, box.upperBound.y});
}

// Whether the broadphase tree would keep a proxy whose stored box is `kept` where it is when
// moved to `box` (no displacement): the box still lies inside, and the stored box is not grown
// far beyond it. The same test, in the same arithmetic, that b2DynamicTree::MoveProxy makes
// before it touches the tree, so leaving the call out changes nothing in it.
bool ProxyStays(const b2AABB& kept, const b2AABB& box) {
    if (!kept.Contains(box)) {
        return false;
    }
    const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
    b2AABB huge;
    huge.lowerBound = (box.lowerBound - r) - 4.0f * r;
    huge.upperBound = (box.upperBound + r) + 4.0f * r;
    return huge.Contains(kept);
}

// Whether two boxes overlap or lie closer than the exact test's tolerance for touching.
bool BoxesOverlap(const Bounds2& a, const Bounds2& b) {
    constexpr float SLACK = 1e-5f;
    return a.min.x <= b.max.x + SLACK && b.min.x <= a.max.x + SLACK && a.min.y <= b.max.y + SLACK &&
           b.min.y <= a.max.y + SLACK;
}

// Calls visit(collider) for every collider whose broadphase box overlaps `box`, while it
// answers true.
template <class Visit>
void VisitTree(const b2DynamicTree& tree, const b2AABB& box, Visit& visit) {
    struct Callback {
        const b2DynamicTree& tree;
        Visit& visit;
        bool QueryCallback(int32 id) {
            return visit(*static_cast<Collider*>(tree.GetUserData(id)));
        }
    } callback{tree, visit};
    tree.Query(&callback, box);
}

// Calls visit(id) with the proxy id of every leaf whose broadphase box overlaps `box`, while it
// answers true.
template <class Visit>
void VisitTreeIds(const b2DynamicTree& tree, const b2AABB& box, Visit& visit) {
    struct Callback {
        Visit& visit;
        bool QueryCallback(int32 id) { return visit(id); }
    } callback{visit};
    tree.Query(&callback, box);
}

// The leaves a tree walk reported, held back on their way to the exact tests so that the
// memory each step reads is on its way by the time it runs: a leaf's entry in the proxy table
// is read BOX_DELAY leaves after the tree reported it, and its collider is tested SIZE leaves
// after. They leave in the order they came.
struct PendingLeaves {
    struct Entry {
        int32 id;
        bool boxMeets;
        Collider* collider;
    };
    static constexpr unsigned SIZE = 8;
    static constexpr unsigned BOX_DELAY = 3;
    Entry entries[SIZE];
    unsigned first = 0;
    unsigned count = 0;
    // How many leaves from the first had their box read.
    unsigned boxed = 0;

    bool Full() const { return count == SIZE; }
    bool Empty() const { return count == 0; }
    void Push(int32 id) { entries[(first + count++) % SIZE].id = id; }
    // The oldest leaf whose box is still to be read, once BOX_DELAY leaves came after it; or
    // any such leaf when `all`.
    Entry* NextToBox(bool all) {
        if (boxed == count || (!all && count - boxed <= BOX_DELAY)) {
            return nullptr;
        }
        return &entries[(first + boxed++) % SIZE];
    }
    Entry Pop() {
        const Entry entry = entries[first];
        first = (first + 1) % SIZE;
        --count;
        --boxed;
        return entry;
    }
};

void Prefetch(const void* address) {
    __builtin_prefetch(address);
}

bool OnLayers(const Collider& collider, LayerMask mask) {
    return (LayerBit(collider.Layer()) & mask) != 0;
}

b2AABB Grown(b2AABB box, float by) {
    box.lowerBound -= b2Vec2(by, by);
    box.upperBound += b2Vec2(by, by);
    return box;
}

// Whether the segment from p0 to p1 passes through the box (slab test).
bool SegmentMeetsBox(b2Vec2 p0, b2Vec2 p1, const b2AABB& box) {
    const b2Vec2 d = p1 - p0;
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 2; ++axis) {
        const float start = axis == 0 ? p0.x : p0.y;
        const float step = axis == 0 ? d.x : d.y;
        const float lo = axis == 0 ? box.lowerBound.x : box.lowerBound.y;
        const float hi = axis == 0 ? box.upperBound.x : box.upperBound.y;
        if (std::fabs(step) < 1e-12f) {
            if (start < lo || start > hi) {
                return false;
            }
            continue;
        }
        float t0 = (lo - start) / step;
        float t1 = (hi - start) / step;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

// Puts `hit` into the first `count` entries of `out`, kept sorted by distance; when `out` is
// full the farthest entry falls off. Equal distances keep the order they were found in.
void InsertByDistance(const SweepHit& hit, std::span<SweepHit> out, size_t& count) {
    size_t at = count;
    while (at > 0 && out[at - 1].distance > hit.distance) {
        --at;
    }
    if (at >= out.size()) {
        return;
    }
    for (size_t i = std::min(count, out.size() - 1); i > at; --i) {
        out[i] = out[i - 1];
    }
    out[at] = hit;
    count = std::min(count + 1, out.size());
}

}  // namespace

PhysicsWorld2D::PhysicsWorld2D(World& world)
    : world_(world), broadphase_(std::make_unique<Broadphase>()) {
    if (Of(world) != nullptr) {
        Log::Error("Cannot add a second 2D physics world to a World: the first one stays in use");
        return;
    }
    world.AddSystem(this);
    registered_ = true;
    // Colliders enabled before this existed join now.
    std::vector<Collider*> present;
    world.FindAll(present);
    for (Collider* collider : present) {
        Add(*collider);
    }
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // The tree goes with this object; the colliders only forget it (no contact endings).
    for (Collider* collider : members_) {
        collider->physics_ = nullptr;
        collider->proxyId_ = -1;
        collider->memberSlot_ = -1;
        collider->movedSlot_ = -1;
        collider->searchSlot_ = -1;
        collider->firstContact_ = -1;
        collider->heard_ = false;
        collider->heardProxyId_ = -1;
        collider->countedUnwatched_ = false;
    }
    if (registered_) {
        world_.RemoveSystem(this);
    }
}

PhysicsWorld2D* PhysicsWorld2D::Of(const World& world) {
    return world.FindSystem<PhysicsWorld2D>();
}

void PhysicsWorld2D::OnFramePhase(FramePhase phase) {
    if (phase == FramePhase::AFTER_TICKS) {
        UpdateContacts();
    }
}

void PhysicsWorld2D::OnComponentAttached(Component& component) {
    if (dynamic_cast<TriggerContactListener*>(&component) == nullptr) {
        return;
    }
    SceneObject* node = component.Owner();
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        auto* collider = dynamic_cast<Collider*>(node->ComponentAt(i));
        if (collider != nullptr && collider->physics_ == this) {
            SetHeard(*collider, true);
        }
    }
}

// --- Membership ----------------------------------------------------------------------------

void PhysicsWorld2D::Add(Collider& collider) {
    if (collider.physics_ != nullptr) {
        return;
    }
    collider.physics_ = this;
    collider.memberSlot_ = static_cast<int>(members_.size());
    collider.contactLayer_ = collider.Layer();
    members_.push_back(&collider);
    collider.proxyId_ = broadphase_->tree.CreateProxy(ToB2(collider.WorldAabb()), &collider);
    collider.proxyBox_ = FromB2(broadphase_->tree.GetFatAABB(collider.proxyId_));
    StoreProxy(collider);
    if (!collider.watchingPlacement_) {
        collider.countedUnwatched_ = true;
        ++unwatchedMembers_;
    }
    SetHeard(collider, HasListener(*collider.Owner()));
    QueueSearch(collider);
}

void PhysicsWorld2D::SetHeard(Collider& collider, bool heard) {
    if (collider.heard_ == heard) {
        return;
    }
    collider.heard_ = heard;
    b2DynamicTree& tree = broadphase_->tree;
    if (!heard) {
        --heardCount_;
        broadphase_->heard.DestroyProxy(collider.heardProxyId_);
        collider.heardProxyId_ = -1;
        return;
    }
    ++heardCount_;
    // Both trees get the box of the same moment; from then on they move alike.
    const b2AABB box = ToB2(collider.WorldAabb());
    MovedEntry* queued = QueuedEntry(collider);
    tree.DestroyProxy(collider.proxyId_);
    collider.proxyId_ = tree.CreateProxy(box, &collider);
    collider.proxyBox_ = FromB2(tree.GetFatAABB(collider.proxyId_));
    StoreProxy(collider);
    if (queued != nullptr) {
        // Still waiting for the sync, now under its new id; the sync compares its box anew.
        queued->proxyId = collider.proxyId_;
        queued->readBox = true;
    }
    collider.heardProxyId_ = broadphase_->heard.CreateProxy(box, &collider);
    QueueSearch(collider);  // its pairs with unheard neighbours begin to count
}

void PhysicsWorld2D::Remove(Collider& collider) {
    SetHeard(collider, false);
    if (MovedEntry* entry = QueuedEntry(collider)) {
        entry->proxyId = -1;
    }
    collider.movedSlot_ = -1;
    proxies_[collider.proxyId_].collider = nullptr;
    broadphase_->tree.DestroyProxy(collider.proxyId_);
    collider.proxyId_ = -1;
    if (collider.countedUnwatched_) {
        collider.countedUnwatched_ = false;
        --unwatchedMembers_;
    }
    Collider* last = members_.back();
    members_[collider.memberSlot_] = last;
    last->memberSlot_ = collider.memberSlot_;
    members_.pop_back();
    collider.memberSlot_ = -1;
    if (collider.searchSlot_ >= 0) {
        search_[collider.searchSlot_] = nullptr;
        collider.searchSlot_ = -1;
    }
    // Unlink every contact before anyone hears of the endings, so listeners that change
    // colliders meet consistent lists.
    while (collider.firstContact_ >= 0) {
        const int index = collider.firstContact_;
        const Contact contact = contacts_[index];
        RemoveContact(index);
        if (contact.touching) {
            events_.push_back({contact.a, contact.b, false});
        }
    }
    collider.physics_ = nullptr;
    DeliverEvents();
}

PhysicsWorld2D::MovedEntry* PhysicsWorld2D::QueuedEntry(const Collider& collider) {
    const int slot = collider.movedSlot_;
    if (slot < 0 || static_cast<size_t>(slot) >= moved_.size() ||
        moved_[slot].proxyId != collider.proxyId_ || collider.proxyId_ < 0) {
        return nullptr;
    }
    return &moved_[slot];
}

PhysicsWorld2D::MovedEntry& PhysicsWorld2D::Queue(Collider& collider) {
    // Only the first change between two syncs queues the collider: its place in the list is
    // the order in which the broadphase hears of the moves.
    if (MovedEntry* entry = QueuedEntry(collider)) {
        return *entry;
    }
    collider.movedSlot_ = static_cast<int>(moved_.size());
    return moved_.emplace_back(MovedEntry{&collider, collider.proxyId_, true, false});
}

void PhysicsWorld2D::QueueMove(Collider& collider) {
    Queue(collider).readBox = true;
}

void PhysicsWorld2D::FollowPlacement(Collider& collider) {
    const Bounds2 box = collider.RebuildShape();
    proxies_[static_cast<size_t>(collider.proxyId_)].box = box;
    MovedEntry& entry = Queue(collider);
    entry.readBox = false;
    entry.leavesMargin = !ProxyStays(ToB2(collider.proxyBox_), ToB2(box));
}

void PhysicsWorld2D::TriggerChanged(Collider& collider) {
    QueueSearch(collider);
}

void PhysicsWorld2D::QueueSearch(Collider& collider) {
    if (collider.searchSlot_ < 0) {
        collider.searchSlot_ = static_cast<int>(search_.size());
        search_.push_back(&collider);
    }
}

void PhysicsWorld2D::StoreProxy(const Collider& collider) {
    const size_t id = static_cast<size_t>(collider.proxyId_);
    if (id >= proxies_.size()) {
        proxies_.resize(id + 1);
    }
    proxies_[id] = {collider.WorldAabb(), const_cast<Collider*>(&collider), collider.Owner()};
}

void PhysicsWorld2D::SyncMoved() {
    // Most moves of a crowd stay within their margin and were settled when their node moved:
    // the walk passes over them without touching the colliders. A box that left its margin is
    // re-inserted; only then can new pairs have appeared. The colliders that need the tree lie
    // all over memory, and a sync often has only a few of them: the lines each one reads are
    // asked for while the AHEAD such entries before it are handled, so they come in while the
    // tree works.
    constexpr size_t AHEAD = 8;
    const size_t count = moved_.size();
    size_t next = 0;
    size_t asked = 0;
    for (size_t i = 0; i < count; ++i) {
        for (; next < count && asked < AHEAD; ++next) {
            if (moved_[next].NeedsTree()) {
                PrefetchForSync(moved_[next]);
                ++asked;
            }
        }
        const MovedEntry entry = moved_[i];
        if (!entry.NeedsTree()) {
            continue;
        }
        --asked;
        Collider* collider = entry.collider;
        if (entry.readBox) {
            const Bounds2& aabb = collider->WorldAabb();
            proxies_[static_cast<size_t>(entry.proxyId)].box = aabb;
            if (ProxyStays(ToB2(collider->proxyBox_), ToB2(aabb))) {
                continue;
            }
        }
        // Current here: built when the node moved (and stored under its proxy id then), or
        // just now.
        const b2AABB box = ToB2(collider->aabb_);
        if (collider->heardProxyId_ >= 0) {
            broadphase_->heard.MoveProxy(collider->heardProxyId_, box, b2Vec2_zero);
        }
        b2DynamicTree& tree = broadphase_->tree;
        if (tree.MoveProxy(entry.proxyId, box, b2Vec2_zero)) {
            collider->proxyBox_ = FromB2(tree.GetFatAABB(entry.proxyId));
            QueueSearch(*collider);
        }
    }
    moved_.clear();
}

void PhysicsWorld2D::PrefetchForSync(const MovedEntry& entry) {
    const Collider* collider = entry.collider;
    // The box, the broadphase's box and ids, and the slot in the search list.
    Prefetch(&collider->aabb_);
    Prefetch(&collider->proxyBox_);
    Prefetch(&collider->searchSlot_);
    if (entry.readBox) {
        // The flags and the shape, for a rebuild.
        Prefetch(collider);
        Prefetch(&collider->shape_);
    }
}

// --- Queries -------------------------------------------------------------------------------

template <class Accept, class Found>
void PhysicsWorld2D::VisitOverlapping(const ConvexShape2D& shape, const Collider* skip,
                                      Accept accept, Found found) const {
    const b2AABB box = ToB2(shape.Bounds());
    PendingLeaves pending;
    // Reads a leaf's exact box from proxies_: most leaves of a crowd overlap only by their
    // margin and are settled here, without a visit to the collider.
    auto readBox = [&](PendingLeaves::Entry& leaf) {
        const Proxy& proxy = proxies_[static_cast<size_t>(leaf.id)];
        leaf.collider = proxy.collider;
        leaf.boxMeets = proxy.collider != skip && b2TestOverlap(ToB2(proxy.box), box);
        if (leaf.boxMeets) {
            const Collider& c = *proxy.collider;
            Prefetch(&c);
            Prefetch(&c.shape_);
            Prefetch(&c.shape_.count);
            Prefetch(&c.lookup_);
            const char* node = reinterpret_cast<const char*>(proxy.node);
            for (size_t line = 0; line < sizeof(SceneObject); line += 64) {
                Prefetch(node + line);
            }
        }
    };
    // The tests of one leaf, in the order the tree reported them. When something moved since
    // the boxes were stored (a caller's pick may move things), the box test is made again
    // from the collider as it stands now.
    auto test = [&](const PendingLeaves::Entry& leaf) {
        if (leaf.collider == skip) {
            return true;
        }
        Collider& candidate = *leaf.collider;
        const bool boxMeets =
            ProxiesCurrent() ? leaf.boxMeets : b2TestOverlap(ToB2(candidate.WorldAabb()), box);
        if (!boxMeets || candidate.IsDestroyRequested() || !accept(candidate) ||
            !candidate.WorldShape().Overlaps(shape)) {
            return true;
        }
        return found(candidate);
    };
    bool going = true;
    auto visit = [&](int32 id) {
        Prefetch(&proxies_[static_cast<size_t>(id)]);
        pending.Push(id);
        if (PendingLeaves::Entry* leaf = pending.NextToBox(false)) {
            readBox(*leaf);
        }
        if (pending.Full()) {
            going = test(pending.Pop());
        }
        return going;
    };
    VisitTreeIds(broadphase_->tree, box, visit);
    while (PendingLeaves::Entry* leaf = pending.NextToBox(true)) {
        readBox(*leaf);
    }
    while (going && !pending.Empty()) {
        going = test(pending.Pop());
    }
}

template <class Accept>
size_t PhysicsWorld2D::CollectOverlapping(const ConvexShape2D& shape, const Collider* skip,
                                          Accept accept, std::span<Collider*> out) const {
    size_t count = 0;
    if (out.empty()) {
        return 0;
    }
    VisitOverlapping(shape, skip, accept, [&](Collider& candidate) {
        out[count++] = &candidate;
        return count < out.size();
    });
    return count;
}

size_t PhysicsWorld2D::CollidersInCircle(Vec2 center, float radius, LayerMask mask,
                                         std::span<Collider*> out) {
    SyncMoved();
    const ConvexShape2D circle = ConvexShape2D::Circle(center, std::max(radius, 0.0f));
    return CollectOverlapping(
        circle, nullptr, [mask](const Collider& c) { return OnLayers(c, mask); }, out);
}

size_t PhysicsWorld2D::CollidersInBox(Vec2 center, Vec2 size, float angleDegrees, LayerMask mask,
                                      std::span<Collider*> out) {
    SyncMoved();
    const Vec2 sides{std::fabs(size.x), std::fabs(size.y)};
    const ConvexShape2D box = ConvexShape2D::Box(center, sides, angleDegrees);
    return CollectOverlapping(
        box, nullptr, [mask](const Collider& c) { return OnLayers(c, mask); }, out);
}

size_t PhysicsWorld2D::CollidersTouching(const Collider& collider, const ColliderFilter& filter,
                                         std::span<Collider*> out) {
    SyncMoved();
    return CollectOverlapping(
        collider.WorldShape(), &collider,
        [&filter](const Collider& c) { return filter.Accepts(c); }, out);
}

Collider* PhysicsWorld2D::FirstTouching(const Collider& collider, const ColliderFilter& filter,
                                        size_t within, ColliderPick& pick) {
    SyncMoved();
    Collider* first = nullptr;
    size_t seen = 0;
    if (within == 0) {
        return nullptr;
    }
    VisitOverlapping(
        collider.WorldShape(), &collider,
        [&filter](const Collider& c) { return filter.Accepts(c); },
        [&](Collider& candidate) {
            if (pick.Picks(candidate)) {
                first = &candidate;
                return false;
            }
            return ++seen < within;
        });
    return first;
}

size_t PhysicsWorld2D::SweepCircle(Vec2 origin, float radius, Vec2 direction, float distance,
                                   LayerMask mask, std::span<SweepHit> out) {
    SyncMoved();
    if (out.empty()) {
        return 0;
    }
    radius = std::max(radius, 0.0f);
    const Vec2 unit = direction.Normalized();
    distance = unit == Vec2{} ? 0.0f : std::max(distance, 0.0f);
    const b2Vec2 start(origin.x, origin.y);
    const b2Vec2 end(origin.x + unit.x * distance, origin.y + unit.y * distance);
    b2AABB swept;
    swept.lowerBound = b2Min(start, end);
    swept.upperBound = b2Max(start, end);
    size_t count = 0;
    const bool current = ProxiesCurrent();
    auto visit = [&](int32 id) {
        const Proxy& proxy = proxies_[static_cast<size_t>(id)];
        const Bounds2& aabb = current ? proxy.box : proxy.collider->WorldAabb();
        if (!SegmentMeetsBox(start, end, Grown(ToB2(aabb), radius))) {
            return true;
        }
        Collider& candidate = *proxy.collider;
        if (candidate.IsDestroyRequested() || !OnLayers(candidate, mask)) {
            return true;
        }
        SweepHit hit;
        if (candidate.WorldShape().SweepCircle(origin, radius, unit, distance, hit)) {
            hit.collider = &candidate;
            InsertByDistance(hit, out, count);
        }
        return true;
    };
    VisitTreeIds(broadphase_->tree, Grown(swept, radius), visit);
    return count;
}

// --- Contacts ------------------------------------------------------------------------------
//
// Pairs are kept the way Box2D's own contact manager keeps them: a pair exists while the
// broadphase boxes (the shape's box plus a margin) of two colliders overlap and KeepsPair holds;
// new pairs are looked for only around colliders whose box left its margin or that began to be
// heard. Each frame every pair whose shapes changed is tested exactly, and a change of touching
// is a beginning or an ending. Pairs live in one vector with a free list, are linked into both
// colliders' lists (for their endings when a collider leaves) and are found by pair in a hash
// table, so the upkeep follows the number of pairs, and nothing is allocated once the vectors
// and the table have grown. Beginnings and endings come in the order of the vector and of the
// searches, which depends only on what happened before, never on addresses.

bool PhysicsWorld2D::KeepsPair(const Collider& a, const Collider& b) const {
    return (a.trigger_ || b.trigger_) && (a.heard_ || b.heard_) &&
           layers_.LayersMeet(a.contactLayer_, b.contactLayer_);
}

void PhysicsWorld2D::UpdateContacts() {
    SyncMoved();
    FindNewContacts();
    RefreshContacts();
}

void PhysicsWorld2D::FindNewContacts() {
    ++searchRound_;
    for (Collider* collider : search_) {
        if (collider != nullptr) {
            collider->contactLayer_ = collider->Layer();
        }
    }
    for (Collider* collider : search_) {
        if (collider == nullptr) {
            continue;
        }
        collider->searchSlot_ = -1;
        collider->searchRound_ = searchRound_;
        // With nobody heard, no pair is kept; a collider that begins to be heard searches then.
        if (heardCount_ == 0) {
            continue;
        }
        // A pair with a collider searched earlier in this round was settled by that search.
        auto visit = [&](Collider& other) {
            if (&other != collider && other.searchRound_ != searchRound_ &&
                KeepsPair(*collider, other) &&
                pairs_.InsertIfAbsent(collider, &other, NextContactIndex()) < 0) {
                AddContact(collider, &other);
            }
            return true;
        };
        // A heard collider pairs with anyone, an unheard one only with heard ones.
        const b2DynamicTree& among = collider->heard_ ? broadphase_->tree : broadphase_->heard;
        VisitTree(among, ToB2(collider->proxyBox_), visit);
    }
    search_.clear();
}

void PhysicsWorld2D::RefreshContacts() {
    // Listeners may disable colliders while this runs, which only frees entries: index loop.
    for (size_t i = 0; i < contacts_.size(); ++i) {
        if (contacts_[i].live) {
            RefreshContact(static_cast<int>(i));
        }
    }
}

void PhysicsWorld2D::RefreshContact(int index) {
    Contact& contact = contacts_[index];
    Collider* a = contact.a;
    Collider* b = contact.b;
    if (!KeepsPair(*a, *b) || !b2TestOverlap(ToB2(a->proxyBox_), ToB2(b->proxyBox_))) {
        const bool wasTouching = contact.touching;
        RemoveContact(index);
        if (wasTouching) {
            Report(a, b, false);
        }
        return;
    }
    // A collider being destroyed begins nothing; its contacts end when it goes.
    if (a->IsDestroyRequested() || b->IsDestroyRequested()) {
        return;
    }
    const ConvexShape2D& shapeA = a->WorldShape();
    const ConvexShape2D& shapeB = b->WorldShape();
    if (contact.tested && contact.stampA == a->shapeStamp_ && contact.stampB == b->shapeStamp_) {
        return;
    }
    contact.tested = true;
    contact.stampA = a->shapeStamp_;
    contact.stampB = b->shapeStamp_;
    // Boxes apart settle most pairs of a crowd without the exact test.
    const bool touching = BoxesOverlap(a->aabb_, b->aabb_) && shapeA.Overlaps(shapeB);
    if (touching != contact.touching) {
        contact.touching = touching;
        Report(a, b, touching);
    }
}

int PhysicsWorld2D::NextContactIndex() const {
    return freeContacts_.empty() ? static_cast<int>(contacts_.size()) : freeContacts_.back();
}

void PhysicsWorld2D::AddContact(Collider* a, Collider* b) {
    int index;
    if (!freeContacts_.empty()) {
        index = freeContacts_.back();
        freeContacts_.pop_back();
    } else {
        index = static_cast<int>(contacts_.size());
        contacts_.emplace_back();
    }
    Contact& contact = contacts_[index];
    contact = Contact{};
    contact.a = a;
    contact.b = b;
    contact.live = true;
    contact.nextA = a->firstContact_;
    contact.nextB = b->firstContact_;
    for (Collider* side : {a, b}) {
        if (side->firstContact_ >= 0) {
            Contact& head = contacts_[side->firstContact_];
            (head.a == side ? head.prevA : head.prevB) = index;
        }
        side->firstContact_ = index;
    }
}

void PhysicsWorld2D::RemoveContact(int index) {
    pairs_.Erase(contacts_[index].a, contacts_[index].b);
    Unlink(index, contacts_[index].a);
    Unlink(index, contacts_[index].b);
    contacts_[index].live = false;
    freeContacts_.push_back(index);
}

void PhysicsWorld2D::Unlink(int index, Collider* collider) {
    Contact& contact = contacts_[index];
    const bool sideA = contact.a == collider;
    const int next = sideA ? contact.nextA : contact.nextB;
    const int prev = sideA ? contact.prevA : contact.prevB;
    if (prev >= 0) {
        Contact& before = contacts_[prev];
        (before.a == collider ? before.nextA : before.nextB) = next;
    } else {
        collider->firstContact_ = next;
    }
    if (next >= 0) {
        Contact& after = contacts_[next];
        (after.a == collider ? after.prevA : after.prevB) = prev;
    }
}

void PhysicsWorld2D::Report(Collider* a, Collider* b, bool began) {
    events_.push_back({a, b, began});
    DeliverEvents();
}

void PhysicsWorld2D::DeliverEvents() {
    // A listener may cause further events (disabling a collider ends its contacts); they join
    // the queue and are delivered in order by the outermost call.
    if (delivering_) {
        return;
    }
    delivering_ = true;
    for (size_t i = 0; i < events_.size(); ++i) {
        const ContactEvent event = events_[i];
        Notify(*event.a, *event.b, event.began);
        Notify(*event.b, *event.a, event.began);
    }
    events_.clear();
    delivering_ = false;
}

bool PhysicsWorld2D::HasListener(const SceneObject& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        if (dynamic_cast<TriggerContactListener*>(node.ComponentAt(i)) != nullptr) {
            return true;
        }
    }
    return false;
}

void PhysicsWorld2D::Notify(Collider& own, Collider& other, bool began) {
    SceneObject* node = own.Owner();
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        Component* component = node->ComponentAt(i);
        if (!component->IsActiveAndEnabled()) {
            continue;
        }
        if (auto* listener = dynamic_cast<TriggerContactListener*>(component)) {
            if (began) {
                listener->TriggerContactBegan(own, other);
            } else {
                listener->TriggerContactEnded(own, other);
            }
        }
    }
}

}  // namespace engine
