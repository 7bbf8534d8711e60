#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Bounds2.h"
#include "engine/object/Ref.h"
#include "engine/physics/ConvexShape2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/World.h"
#include "game/actor/ActorSet.h"
#include "game/actor/TargetCategory.h"

namespace engine {
class Collider;
class Component;
}  // namespace engine

namespace game {

class ActorAttribute;
class ActorBehaviour;
class ActorRoster;
class ZombieBehaviour;

// Lets a crowd of zombies skip the scans that cannot find anything. A zombie's scans look for
// enemies (the hero, the wall), a handful of actors, but the queries walk every body in the
// area, and in a crowd those are other zombies, which every scan for enemies turns away. The
// cache names those zombies (the fellows: every zombie set up when the frame began, while they
// all share one owner) and keeps a short list of the colliders of every other actor: the hero,
// the wall, projectiles, allied units, zombies not yet counted, whatever stands under one of
// them. A scan whose area meets none of those colliders that the scan itself would accept,
// tested where they stand at the time of asking, comes back empty whatever the cap of the
// query does, so it need not run. Scans that may find something run as before, so every
// result is the query's own.
//
// The list is complete by construction: every actor that joins a live scene is heard of when
// its component is attached (long before it is set up), the actors present when the cache was
// made are gathered once, and the colliders of the others are gathered again whenever the
// world's structure stamp moves (a collider added, an object reparented or destroyed).
// Whatever it cannot vouch for (a new actor at the address of a gone zombie, zombies of two
// owners, a category that may accept zombies) makes it answer "may find".
class ZombieTargetCache final : public engine::WorldSystem {
public:
    static ZombieTargetCache& For(engine::World& world);

    // False only when the scan of `zombie` over `area` with `targets`, passing over the
    // fellows, is certain to find nothing: no collider of another actor on the actor layer
    // that the scan would accept overlaps `area` where it stands now.
    bool MayFind(const ZombieBehaviour& zombie, const engine::ConvexShape2D& area,
                 TargetCategory targets);

    // The zombies on the field when they all share `zombie`'s owner and `targets` accepts
    // enemies only, so that it turns every one of them away; null when that is not certain,
    // or once an actor came or went since the zombies were counted.
    const ActorSet* FellowsTurnedAway(const ZombieBehaviour& zombie, TargetCategory targets);

    // Takes in the actors heard of, so that the list stays short while nobody asks.
    void OnFramePhase(engine::FramePhase) override { TakeArrivals(); }
    // Notes every actor that joins a live scene, so that it is checked from the start.
    void OnComponentAttached(engine::Component& component) override;

    // --- Inspection
    // How many other actors have colliders the scans are checked against.
    size_t CandidateCount();

private:
    // One collider of another actor, with the actor it stands for (as the queries resolve it),
    // and the box of its shape as last read, under the shape's stamp then.
    struct Watched {
        const engine::Collider* collider = nullptr;
        ActorBehaviour* actor = nullptr;
        engine::Bounds2 box;
        uint32_t shapeStamp = 0;
    };
    // The watched colliders of one actor: watched_[first, first + count).
    struct Run {
        ActorBehaviour* actor = nullptr;
        size_t first = 0;
        size_t count = 0;
    };

    explicit ZombieTargetCache(engine::World& world);
    // Brings the layout up to date: the actors that arrived since the last question, then
    // the frame's look at the owners.
    void Sync();
    void TakeArrivals();
    void RefreshForFrame();
    // Sorts the roster into zombies and others; the sorting holds for as long as the roster's
    // version stands.
    void Relayout(ActorRoster& roster);
    void AddOther(ActorBehaviour* actor);
    // Collects the colliders of the other actors; they hold for as long as the world's
    // structure stamp stays.
    void EnsureTracked();
    void Track(const ActorBehaviour& actor);
    // Whether every watched collider still has the shape its box was read from; the hero and
    // the projectiles move during the frame, the walls seldom.
    bool BoxesHold() const;
    void ReadBoxes();
    bool RunMayFind(const Run& run, const ZombieBehaviour& zombie,
                    const engine::ConvexShape2D& area, const engine::Bounds2& box,
                    TargetCategory targets) const;
    static bool EnemiesOnly(TargetCategory targets);
    bool IsFellow(const ZombieBehaviour& zombie);

    engine::World& world_;
    uint64_t frame_ = ~uint64_t{0};
    // All zombies share one owner, as the frame's first question found.
    bool shortcut_ = true;
    // A new actor took the address of a counted zombie: nothing is vouched for until the
    // zombies are counted again.
    bool reused_ = false;
    std::string zombieOwner_;
    ActorRoster* roster_ = nullptr;
    uint64_t rosterVersion_ = ~uint64_t{0};
    std::vector<const ActorAttribute*> zombieRecords_;
    // The zombies themselves, and whether every one of them has a record to compare owners.
    ActorSet fellows_;
    bool fellowsRecorded_ = false;
    const ZombieBehaviour* lastAsker_ = nullptr;
    bool lastAskerIsFellow_ = false;
    // Every other actor: those of the roster that are not zombies, and every actor heard of
    // that the roster does not hold yet.
    std::vector<engine::Ref<ActorBehaviour>> others_;
    ActorSet othersSet_;
    std::vector<engine::Ref<ActorBehaviour>> arrivals_;
    std::vector<engine::Ref<ActorBehaviour>> pending_;
    uint64_t trackStamp_ = ~uint64_t{0};
    engine::LayerMask actorLayer_ = 0;
    std::vector<Watched> watched_;
    std::vector<Run> runs_;
    // The boxes of all watched colliders together; everything when one of them is not sound.
    engine::Bounds2 reach_;
    bool reachAll_ = false;
    std::vector<engine::Collider*> found_;
    std::vector<const engine::SceneObject*> walk_;
    std::vector<ActorBehaviour*> present_;
};

}  // namespace game
