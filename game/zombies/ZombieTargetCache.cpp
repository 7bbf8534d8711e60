#include "game/zombies/ZombieTargetCache.h"

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "game/actor/ActorAttribute.h"
#include "game/actor/ActorBehaviour.h"
#include "game/actor/ActorRoster.h"
#include "game/zombies/ZombieBehaviour.h"

namespace game {

namespace {

// How many zombie records ahead the frame's look at their owners fetches one.
constexpr size_t OWNER_LOOK_AHEAD = 16;

bool Meet(const engine::Bounds2& a, const engine::Bounds2& b) {
    return !a.IsEmpty() && !b.IsEmpty() && a.min.x <= b.max.x && b.min.x <= a.max.x &&
           a.min.y <= b.max.y && b.min.y <= a.max.y;
}

void Grow(engine::Bounds2& into, const engine::Bounds2& add) {
    if (add.IsEmpty()) {
        return;
    }
    into.Enclose(add.min);
    into.Enclose(add.max);
}

}  // namespace

ZombieTargetCache& ZombieTargetCache::For(engine::World& world) {
    if (ZombieTargetCache* existing = world.FindSystem<ZombieTargetCache>()) {
        return *existing;
    }
    return static_cast<ZombieTargetCache&>(
        *world.AdoptSystem(std::unique_ptr<ZombieTargetCache>(new ZombieTargetCache(world))));
}

bool ZombieTargetCache::MayFind(const ZombieBehaviour& zombie, const engine::ConvexShape2D& area,
                                TargetCategory targets) {
    RefreshForFrame();
    if (!shortcut_) {
        return true;
    }
    const engine::Bounds2 box = area.Bounds();
    // Most of a crowd stands far from every candidate: one test against their joint bounds.
    if (!Meet(reach_, box)) {
        return false;
    }
    for (const Candidate& c : candidates_) {
        if (Meet(c.bounds, box) && targets.Check(&zombie, c.actor) && Touches(c, area, box)) {
            return true;
        }
    }
    return false;
}

// A scan for enemies only turns away an actor of its own owner, whatever else it asks. The set
// holds addresses: it is trusted only while no actor went since it was filled, since a new
// actor may take the place of a destroyed zombie.
const ActorSet* ZombieTargetCache::FellowsTurnedAway(const ZombieBehaviour& zombie,
                                                     TargetCategory targets) {
    using F = TargetCategory::FLAGS;
    RefreshForFrame();
    const bool enemiesOnly =
        targets.Include(F::ENEMY) && !targets.Include(F::ALLIED) && !targets.Include(F::PLAYER_UNIT);
    if (!enemiesOnly || !shortcut_ || !fellowsRecorded_ || roster_ == nullptr ||
        roster_->Version() != rosterVersion_ || !fellows_.Contains(&zombie)) {
        return nullptr;
    }
    return &fellows_;
}

// The scans find a collider when its box meets the area's and the shapes overlap; the shapes
// are read where they stand now.
bool ZombieTargetCache::Touches(const Candidate& c, const engine::ConvexShape2D& area,
                                const engine::Bounds2& box) const {
    for (size_t i = c.first; i < c.first + c.count; ++i) {
        const engine::Collider* collider = colliders_[i];
        if (collider->Layer() == engine::PhysicsLayers::ACTOR &&
            Meet(collider->WorldBounds(), box) && collider->WorldShape().Overlaps(area)) {
            return true;
        }
    }
    return false;
}

// One pass a frame over the zombies' owners and the few actors that may be struck: a few
// thousand pointer reads for a large crowd, against a scan per zombie otherwise. Which actor is
// a zombie only changes when actors come or go; which colliders the others have changes with
// the world's structure, as when an effect or a floating number comes and goes.
void ZombieTargetCache::Refresh() {
    frame_ = world_.Time().FrameCount();
    candidates_.clear();
    reach_ = engine::Bounds2{};
    shortcut_ = true;
    if (roster_ == nullptr) {
        roster_ = ActorRoster::Of(world_);
    }
    if (roster_ != nullptr && rosterVersion_ != roster_->Version()) {
        Relayout(*roster_);
    } else if (layoutStamp_ != world_.StructureStamp()) {
        Retrack();
    }
    bool ownerSeen = false;
    for (size_t i = 0; i < zombieRecords_.size(); ++i) {
        // The records lie scattered: asking for one some records ahead overlaps the waits.
        if (i + OWNER_LOOK_AHEAD < zombieRecords_.size()) {
            if (const ActorAttribute* ahead = zombieRecords_[i + OWNER_LOOK_AHEAD]) {
                __builtin_prefetch(&ahead->ownerId);
            }
        }
        const ActorAttribute* record = zombieRecords_[i];
        const std::string& owner = record != nullptr ? record->ownerId : zombieOwner_;
        if (!ownerSeen) {
            zombieOwner_ = owner;
            ownerSeen = true;
        } else if (owner != zombieOwner_) {
            shortcut_ = false;
        }
    }
    for (const Tracked& t : tracked_) {
        if (!t.actor->CanBeHit()) {
            continue;
        }
        Candidate c;
        c.actor = t.actor;
        c.first = t.first;
        c.count = t.count;
        for (size_t i = t.first; i < t.first + t.count; ++i) {
            if (colliders_[i]->Layer() == engine::PhysicsLayers::ACTOR) {
                Grow(c.bounds, colliders_[i]->WorldBounds());
            }
        }
        if (!c.bounds.IsEmpty()) {
            candidates_.push_back(c);
            Grow(reach_, c.bounds);
        }
    }
}

void ZombieTargetCache::Relayout(ActorRoster& roster) {
    zombieRecords_.clear();
    others_.clear();
    zombieOwner_.clear();
    fellows_.Clear();
    fellowsRecorded_ = true;
    roster.Prune();
    rosterVersion_ = roster.Version();
    fellows_.Reserve(roster.Actors().size());
    for (const auto& entry : roster.Actors()) {
        ActorBehaviour* actor = entry.Get();
        if (auto* zombie = dynamic_cast<ZombieBehaviour*>(actor)) {
            const ActorAttribute* record = zombie->GetAttribute<ActorAttribute>();
            zombieRecords_.push_back(record);
            fellows_.Insert(zombie);
            fellowsRecorded_ = fellowsRecorded_ && record != nullptr;
        } else if (actor != nullptr) {
            others_.emplace_back(actor);
        }
    }
    Retrack();
}

void ZombieTargetCache::Retrack() {
    layoutStamp_ = world_.StructureStamp();
    tracked_.clear();
    colliders_.clear();
    for (const engine::Ref<ActorBehaviour>& other : others_) {
        if (ActorBehaviour* actor = other.Get()) {
            Track(*actor);
        }
    }
}

// The colliders of the actor's tree; those on the actor layer, the layer the zombies' scans
// read, give its bounds (layers are read each frame: they change without the structure). A
// collider of a nested actor only widens the bounds, which keeps the answer safe.
void ZombieTargetCache::Track(ActorBehaviour& actor) {
    Tracked t;
    t.actor = &actor;
    t.first = colliders_.size();
    walk_.clear();
    walk_.push_back(actor.Owner());
    while (!walk_.empty()) {
        const engine::SceneObject* node = walk_.back();
        walk_.pop_back();
        found_.clear();
        node->FindComponents(found_);
        colliders_.insert(colliders_.end(), found_.begin(), found_.end());
        for (size_t i = 0; i < node->ChildCount(); ++i) {
            walk_.push_back(node->Child(i));
        }
    }
    t.count = colliders_.size() - t.first;
    tracked_.push_back(t);
}

}  // namespace game
