#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Bounds2.h"
#include "engine/physics/ConvexShape2D.h"
#include "engine/object/Ref.h"
#include "engine/scene/World.h"
#include "game/actor/ActorSet.h"
#include "game/actor/TargetCategory.h"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class ActorAttribute;
class ActorBehaviour;
class ActorRoster;
class ZombieBehaviour;

// Lets a crowd of zombies skip the scans that cannot find anything. A zombie's scans look for
// enemies (the hero, the wall), a handful of actors, but the queries walk every body in the
// area, and in a crowd those are other zombies. Once a frame this cache notes every actor that
// may be hit and is not a zombie, with the bounds of its colliders; a scan whose area meets
// none of those that its category accepts would come back empty, so it need not run. Scans
// that may find something run as before, so every result is the query's own.
//
// The shortcut assumes that zombies never target each other: it stands aside for the frame
// when it sees zombies of more than one owner. For the scans that do run, it also names the
// zombies, which every scan for enemies turns away, so the query can pass over their bodies
// without reading them.
class ZombieTargetCache final : public engine::WorldSystem {
public:
    static ZombieTargetCache& For(engine::World& world);

    // False only when no collider on the actor layer of an accepted non-zombie actor overlaps
    // `area` where it stands: tested as exactly as the scans test it, it also skips the scans
    // whose area only comes near such an actor.
    bool MayFind(const ZombieBehaviour& zombie, const engine::ConvexShape2D& area,
                 TargetCategory targets);

    // The zombies on the field when they all share `zombie`'s owner and `targets` accepts
    // enemies only, so that it turns every one of them away; null when that is not certain,
    // or once an actor came or went since the zombies were counted.
    const ActorSet* FellowsTurnedAway(const ZombieBehaviour& zombie, TargetCategory targets);

    void OnFramePhase(engine::FramePhase) override {}

    // --- Inspection
    size_t CandidateCount() const { return candidates_.size(); }

private:
    // An actor that may be struck, with the bounds of its colliders on the actor layer at the
    // frame's first scan; its colliders are colliders_[first, first + count).
    struct Candidate {
        ActorBehaviour* actor = nullptr;
        engine::Bounds2 bounds;
        size_t first = 0;
        size_t count = 0;
    };

    // An actor that is not a zombie, with the colliders of its tree (colliders_[first, first +
    // count)).
    struct Tracked {
        ActorBehaviour* actor = nullptr;
        size_t first = 0;
        size_t count = 0;
    };

    explicit ZombieTargetCache(engine::World& world) : world_(world) {}
    void RefreshForFrame() {
        if (frame_ != world_.Time().FrameCount()) {
            Refresh();
        }
    }
    void Refresh();
    // Whether any collider of `c` on the actor layer overlaps `area`, whose bounds are `box`.
    bool Touches(const Candidate& c, const engine::ConvexShape2D& area,
                 const engine::Bounds2& box) const;
    // Sorts the roster into zombies and others, then tracks the others; the sorting holds for
    // as long as the roster's version stands.
    void Relayout(ActorRoster& roster);
    // Collects the colliders of the other actors; they hold for as long as the world's
    // structure stamp stays.
    void Retrack();
    void Track(ActorBehaviour& actor);

    engine::World& world_;
    uint64_t frame_ = ~uint64_t{0};
    bool shortcut_ = true;
    std::string zombieOwner_;
    std::vector<Candidate> candidates_;
    // The bounds of all candidates together.
    engine::Bounds2 reach_;
    uint64_t layoutStamp_ = ~uint64_t{0};
    ActorRoster* roster_ = nullptr;
    uint64_t rosterVersion_ = ~uint64_t{0};
    std::vector<const ActorAttribute*> zombieRecords_;
    std::vector<engine::Ref<ActorBehaviour>> others_;
    // The zombies themselves, and whether every one of them has a record to compare owners.
    ActorSet fellows_;
    bool fellowsRecorded_ = false;
    std::vector<Tracked> tracked_;
    std::vector<const engine::Collider*> colliders_;
    std::vector<engine::Collider*> found_;
    std::vector<const engine::SceneObject*> walk_;
};

}  // namespace game
