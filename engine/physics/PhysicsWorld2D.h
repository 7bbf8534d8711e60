#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Bounds2.h"
#include "engine/math/Vec2.h"
#include "engine/physics/ColliderFilter.h"
#include "engine/physics/ColliderPick.h"
#include "engine/physics/ContactPairTable.h"
#include "engine/physics/ConvexShape2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/SweepHit.h"
#include "engine/scene/World.h"

namespace engine {

class Collider;
class SceneObject;

// The 2D physics of one World: a broadphase of its active and enabled colliders, the queries
// over it and the trigger contacts. Create it after its World and destroy it before; it
// registers itself as a system of the World, which is how colliders and game code find it
// (Of). There is one per World.
//
// The queries see every collider where its node stands at the moment of the call. They write
// into the caller's buffer and return the count written; once the buffer is full, the rest are
// not reported. They allocate nothing, and find only colliders that are active, enabled and
// not being destroyed, triggers included, on a layer of the mask they are given.
//
// Trigger contacts are kept only for pairs somebody hears of: one of the two is a trigger, a
// TriggerContactListener component sits on either object, and their layers meet
// (PhysicsLayers::LayersMeet). A listener added to an object later counts from then on. The
// layer of a collider's object is read when the collider joins and whenever its box leaves
// its margin; a change of which layers meet reaches kept pairs at the next frame.
class PhysicsWorld2D final : public WorldSystem {
public:
    explicit PhysicsWorld2D(World& world);
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // The physics of `world`, or null when it has none.
    static PhysicsWorld2D* Of(const World& world);

    PhysicsLayers& Layers() { return layers_; }
    const PhysicsLayers& Layers() const { return layers_; }
    // How many colliders the broadphase holds.
    size_t ColliderCount() const { return members_.size(); }
    // How many pairs of colliders are kept for trigger contacts, touching or not.
    size_t ContactPairCount() const { return pairs_.Size(); }

    // --- Queries
    // The colliders overlapping a circle, in no particular order.
    size_t CollidersInCircle(Vec2 center, float radius, LayerMask mask, std::span<Collider*> out);
    // The colliders overlapping a box of `size` centred on `center` and turned by angleDegrees
    // counter-clockwise, in no particular order.
    size_t CollidersInBox(Vec2 center, Vec2 size, float angleDegrees, LayerMask mask,
                          std::span<Collider*> out);
    // The colliders a circle meets when swept from `origin` along `direction` over `distance`,
    // nearest first (those it overlaps at the start at distance 0); when more meet it than
    // `out` holds, the nearest ones.
    size_t SweepCircle(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask mask,
                       std::span<SweepHit> out);
    // The colliders overlapping `collider` where it stands (whether active or not) that
    // `filter` accepts, never `collider` itself; in no particular order.
    size_t CollidersTouching(const Collider& collider, const ColliderFilter& filter,
                             std::span<Collider*> out);
    // The first collider that `pick` accepts among those CollidersTouching would write into a
    // buffer of `within` entries, taken in the order it writes them; null when there is none.
    // The search ends at that collider, so the colliders after it are never tested.
    Collider* FirstTouching(const Collider& collider, const ColliderFilter& filter, size_t within,
                            ColliderPick& pick);

    // Reports trigger contacts after the ticks.
    void OnFramePhase(FramePhase phase) override;
    // A listener joining a live object makes that object's colliders heard.
    void OnComponentAttached(Component& component) override;

private:
    friend class Collider;
    // The Box2D trees, kept out of this header.
    struct Broadphase;

    // A pair of colliders whose broadphase boxes overlap and that somebody hears of, linked
    // into the contact lists of both.
    struct Contact {
        Collider* a = nullptr;
        Collider* b = nullptr;
        int nextA = -1;
        int prevA = -1;
        int nextB = -1;
        int prevB = -1;
        uint32_t stampA = 0;
        uint32_t stampB = 0;
        bool tested = false;
        bool touching = false;
        bool live = false;
    };
    // What a query reads of a collider in the broadphase before it reads the collider itself:
    // its exact world box as of its last move, so that the colliders the tree reports only by
    // their margin are passed over without a visit to their memory.
    struct Proxy {
        Bounds2 box;
        Collider* collider = nullptr;
        // The collider's node, whose layer the queries read.
        const SceneObject* node = nullptr;
    };
    // A collider waiting for the next sync, with its proxy id (-1 once it left, when the
    // collider pointer is no longer read) and what the sync needs to know without a visit to
    // it: whether its box is still to be read (a setting changed, or its node does not report
    // moves), and whether the box it has left the broadphase's margin.
    struct MovedEntry {
        Collider* collider;
        int32_t proxyId;
        bool readBox;
        bool leavesMargin;

        bool NeedsTree() const { return proxyId >= 0 && (readBox || leavesMargin); }
    };
    struct ContactEvent {
        Collider* a;
        Collider* b;
        bool began;
    };

    // --- Membership, called by the colliders
    void Add(Collider& collider);
    void Remove(Collider& collider);
    // Queues a collider whose shape setting changed: its box is read at the sync.
    void QueueMove(Collider& collider);
    // Takes a watched member's move as its node reports it: its shape and box are built now,
    // stored under its proxy id and compared with its margin, so the sync only walks the list.
    void FollowPlacement(Collider& collider);
    // The collider's entry in moved_, or null when it waits for no sync.
    MovedEntry* QueuedEntry(const Collider& collider);
    MovedEntry& Queue(Collider& collider);
    void TriggerChanged(Collider& collider);
    void QueueSearch(Collider& collider);
    void SetHeard(Collider& collider, bool heard);
    // Moves the broadphase boxes of the colliders whose node or shape changed.
    void SyncMoved();
    // Asks for the lines of the entry's collider that SyncMoved reads.
    static void PrefetchForSync(const MovedEntry& entry);
    // Notes the collider's current world box under its proxy id.
    void StoreProxy(const Collider& collider);
    // Whether every member's box in proxies_ is the one it would compute now: nothing moved
    // since the last SyncMoved, and no member rebuilds its shape on every read.
    bool ProxiesCurrent() const { return moved_.empty() && unwatchedMembers_ == 0; }

    // Calls found(collider) for every collider overlapping `shape` that `accept` lets through,
    // `skip` and colliders being destroyed left out, while it answers true.
    template <class Accept, class Found>
    void VisitOverlapping(const ConvexShape2D& shape, const Collider* skip, Accept accept,
                          Found found) const;
    template <class Accept>
    size_t CollectOverlapping(const ConvexShape2D& shape, const Collider* skip, Accept accept,
                              std::span<Collider*> out) const;

    // --- Contacts
    bool KeepsPair(const Collider& a, const Collider& b) const;
    void UpdateContacts();
    void FindNewContacts();
    void RefreshContacts();
    void RefreshContact(int index);
    // The index AddContact gives the next contact.
    int NextContactIndex() const;
    // Links a pair already entered in pairs_ at NextContactIndex().
    void AddContact(Collider* a, Collider* b);
    void RemoveContact(int index);
    void Unlink(int index, Collider* collider);
    void Report(Collider* a, Collider* b, bool began);
    static bool HasListener(const SceneObject& node);
    void DeliverEvents();
    static void Notify(Collider& own, Collider& other, bool began);

    World& world_;
    bool registered_ = false;
    PhysicsLayers layers_;
    std::unique_ptr<Broadphase> broadphase_;
    std::vector<Collider*> members_;
    // Indexed by proxy id in the main tree; entries of ids that are no leaf are unused.
    std::vector<Proxy> proxies_;
    size_t unwatchedMembers_ = 0;
    // How many members are heard; while none is, nobody needs new pairs.
    size_t heardCount_ = 0;
    // Colliders to bring up to date in the order they first changed, and colliders whose
    // broadphase box changed (new pairs to look for); entries of colliders that left are
    // cleared.
    std::vector<MovedEntry> moved_;
    std::vector<Collider*> search_;
    std::vector<Contact> contacts_;
    std::vector<int> freeContacts_;
    ContactPairTable pairs_;
    // Counts the rounds of looking for new pairs.
    uint64_t searchRound_ = 0;
    std::vector<ContactEvent> events_;
    bool delivering_ = false;
};

}  // namespace engine
