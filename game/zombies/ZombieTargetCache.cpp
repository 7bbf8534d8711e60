#include "game/zombies/ZombieTargetCache.h"

#include <algorithm>
#include <memory>

#include "engine/physics/Collider.h"
#include "game/actor/ActorAttribute.h"
#include "game/actor/ActorBehaviour.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/ActorQueryState.h"
#include "game/actor/ActorRoster.h"
#include "game/core/GameConstants.h"
#include "game/zombies/ZombieBehaviour.h"

namespace game {

namespace {

// How many zombie records ahead the frame's look at their owners fetches one.
constexpr size_t OWNER_LOOK_AHEAD = 16;

// Whether two boxes may meet. Written as "not apart" so that a box with a NaN in it counts as
// meeting: the scan would then decide, never this guess.
bool MayMeet(const engine::Bounds2& a, const engine::Bounds2& b) {
    return !(a.min.x > b.max.x || b.min.x > a.max.x || a.min.y > b.max.y || b.min.y > a.max.y);
}

// The area's box, grown a little: a collider's box as the broadphase keeps it may differ from
// its shape's in the last bits.
engine::Bounds2 Widened(const engine::ConvexShape2D& area) {
    constexpr float MARGIN = 1e-3f;
    engine::Bounds2 box = area.Bounds();
    box.min -= engine::Vec2{MARGIN, MARGIN};
    box.max += engine::Vec2{MARGIN, MARGIN};
    return box;
}

}  // namespace

ZombieTargetCache& ZombieTargetCache::For(engine::World& world) {
    if (ZombieTargetCache* existing = world.FindSystem<ZombieTargetCache>()) {
        return *existing;
    }
    return static_cast<ZombieTargetCache&>(
        *world.AdoptSystem(std::unique_ptr<ZombieTargetCache>(new ZombieTargetCache(world))));
}

// From now on every attached actor is heard of; the ones already there are gathered once, set
// up or not, active or not.
ZombieTargetCache::ZombieTargetCache(engine::World& world) : world_(world) {
    const engine::ColliderFilter& filter = GameConstants::FILTER2D_ACTOR;
    actorLayer_ = ActorQueryState::For(world).ActorLayer() |
                  (filter.useLayerMask ? filter.layerMask : engine::ALL_LAYERS);
    std::vector<ActorBehaviour*> found;
    world.ForEachObject(
        [&](engine::SceneObject& node) {
            found.clear();
            node.FindComponents(found);
            for (ActorBehaviour* actor : found) {
                arrivals_.emplace_back(actor);
            }
        },
        true);
}

void ZombieTargetCache::OnComponentAttached(engine::Component& component) {
    if (auto* actor = dynamic_cast<ActorBehaviour*>(&component)) {
        arrivals_.emplace_back(actor);
    }
}

bool ZombieTargetCache::EnemiesOnly(TargetCategory targets) {
    using F = TargetCategory::FLAGS;
    return targets.Include(F::ENEMY) && !targets.Include(F::ALLIED) &&
           !targets.Include(F::PLAYER_UNIT);
}

bool ZombieTargetCache::MayFind(const ZombieBehaviour& zombie, const engine::ConvexShape2D& area,
                                TargetCategory targets) {
    Sync();
    // Only a scan that turns every fellow away can be answered from the others alone.
    if (!shortcut_ || reused_ || !fellowsRecorded_ || !EnemiesOnly(targets) || !IsFellow(zombie)) {
        return true;
    }
    EnsureTracked();
    if (!BoxesHold()) {
        ReadBoxes();
    }
    const engine::Bounds2 box = Widened(area);
    // Most of a crowd stands far from every other actor: one test against their joint box.
    if (!reachAll_ && !MayMeet(reach_, box)) {
        return false;
    }
    for (const Run& run : runs_) {
        if (RunMayFind(run, zombie, area, box, targets)) {
            return true;
        }
    }
    return false;
}

// The scans find a collider when it is on the actor layer, its box meets the area's and the
// shapes overlap, and keep it when its actor may be hit and passes the category; all of it is
// read where things stand now, the box first since most of a crowd stands far from them all.
bool ZombieTargetCache::RunMayFind(const Run& run, const ZombieBehaviour& zombie,
                                   const engine::ConvexShape2D& area, const engine::Bounds2& box,
                                   TargetCategory targets) const {
    bool asked = false;
    for (size_t i = run.first; i < run.first + run.count; ++i) {
        const engine::Collider* collider = watched_[i].collider;
        if (!MayMeet(watched_[i].box, box) ||
            (engine::LayerBit(collider->Layer()) & actorLayer_) == 0) {
            continue;
        }
        if (!asked) {
            asked = true;
            if (!run.actor->CanBeHit() || !targets.Check(&zombie, run.actor)) {
                return false;
            }
        }
        if (collider->WorldShape().Overlaps(area)) {
            return true;
        }
    }
    return false;
}

bool ZombieTargetCache::BoxesHold() const {
    for (const Watched& w : watched_) {
        if (w.collider->ShapeStamp() != w.shapeStamp || w.shapeStamp == 0) {
            return false;
        }
    }
    return true;
}

void ZombieTargetCache::ReadBoxes() {
    reach_ = engine::Bounds2{};
    reachAll_ = false;
    for (Watched& w : watched_) {
        w.box = w.collider->WorldShape().Bounds();
        w.shapeStamp = w.collider->ShapeStamp();
        const bool sound = w.box.min.x <= w.box.max.x && w.box.min.y <= w.box.max.y;
        if (!sound) {
            reachAll_ = true;
            continue;
        }
        reach_.Enclose(w.box.min);
        reach_.Enclose(w.box.max);
    }
}

// A scan for enemies only turns away an actor of its own owner, whatever else it asks. The set
// holds addresses: it is trusted only while no actor went since it was filled, since a new
// actor may take the place of a destroyed zombie.
const ActorSet* ZombieTargetCache::FellowsTurnedAway(const ZombieBehaviour& zombie,
                                                     TargetCategory targets) {
    Sync();
    if (!EnemiesOnly(targets) || !shortcut_ || reused_ || !fellowsRecorded_ || roster_ == nullptr ||
        roster_->Version() != rosterVersion_ || !IsFellow(zombie)) {
        return nullptr;
    }
    return &fellows_;
}

// A zombie's scans come one after another, and the set lies scattered in memory: the answer
// for the last zombie asked about is kept until the zombies are counted again. An actor made at
// that address since counts as a newcomer in a gone one's place, which every question checks
// first.
bool ZombieTargetCache::IsFellow(const ZombieBehaviour& zombie) {
    if (&zombie != lastAsker_) {
        lastAsker_ = &zombie;
        lastAskerIsFellow_ = fellows_.Contains(&zombie);
    }
    return lastAskerIsFellow_;
}

size_t ZombieTargetCache::CandidateCount() {
    Sync();
    EnsureTracked();
    return runs_.size();
}

void ZombieTargetCache::Sync() {
    TakeArrivals();
    if (frame_ != world_.Time().FrameCount()) {
        RefreshForFrame();
    }
}

// An actor heard of since the last question is one of the others until the zombies are counted
// again; at the address of a counted zombie it is a newcomer in a gone one's place.
void ZombieTargetCache::TakeArrivals() {
    if (arrivals_.empty()) {
        return;
    }
    for (const engine::Ref<ActorBehaviour>& arrival : arrivals_) {
        ActorBehaviour* actor = arrival.Get();
        if (actor == nullptr) {
            continue;
        }
        if (fellows_.Contains(actor)) {
            reused_ = true;
            continue;
        }
        if (!othersSet_.Contains(actor)) {
            pending_.emplace_back(actor);
            AddOther(actor);
        }
    }
    arrivals_.clear();
}

void ZombieTargetCache::AddOther(ActorBehaviour* actor) {
    others_.emplace_back(actor);
    othersSet_.Insert(actor);
    trackStamp_ = ~uint64_t{0};
}

// One pass a frame over the zombies' owners: a few thousand pointer reads for a large crowd,
// against a scan per zombie otherwise. Which actor is a zombie only changes when actors come or
// go.
void ZombieTargetCache::RefreshForFrame() {
    frame_ = world_.Time().FrameCount();
    shortcut_ = true;
    if (roster_ == nullptr) {
        roster_ = ActorRoster::Of(world_);
    }
    if (roster_ != nullptr && (rosterVersion_ != roster_->Version() || reused_)) {
        Relayout(*roster_);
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
}

void ZombieTargetCache::Relayout(ActorRoster& roster) {
    zombieRecords_.clear();
    others_.clear();
    othersSet_.Clear();
    zombieOwner_.clear();
    fellows_.Clear();
    lastAsker_ = nullptr;
    fellowsRecorded_ = true;
    reused_ = false;
    trackStamp_ = ~uint64_t{0};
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
            AddOther(actor);
        }
    }
    // The actors heard of that are not set up yet stay among the others.
    present_.clear();
    for (const engine::Ref<ActorBehaviour>& entry : pending_) {
        ActorBehaviour* actor = entry.Get();
        if (actor != nullptr && !fellows_.Contains(actor) && !othersSet_.Contains(actor)) {
            present_.push_back(actor);
        }
    }
    pending_.clear();
    for (ActorBehaviour* actor : present_) {
        pending_.emplace_back(actor);
        AddOther(actor);
    }
}

// The colliders of the other actors' trees, each with the actor the queries resolve it to;
// those of a fellow or of no actor are turned away by every scan that asks this cache, the
// others are grouped by actor so that each actor's category check is made once.
void ZombieTargetCache::EnsureTracked() {
    const uint64_t stamp = world_.StructureStamp();
    if (trackStamp_ == stamp) {
        return;
    }
    trackStamp_ = stamp;
    watched_.clear();
    runs_.clear();
    for (const engine::Ref<ActorBehaviour>& other : others_) {
        if (const ActorBehaviour* actor = other.Get()) {
            Track(*actor);
        }
    }
    std::sort(watched_.begin(), watched_.end(), [](const Watched& a, const Watched& b) {
        return a.actor != b.actor ? std::less<>()(a.actor, b.actor)
                                  : std::less<>()(a.collider, b.collider);
    });
    // A nested actor's colliders are gathered under both actors.
    watched_.erase(
        std::unique(watched_.begin(), watched_.end(),
                    [](const Watched& a, const Watched& b) { return a.collider == b.collider; }),
        watched_.end());
    for (size_t i = 0; i < watched_.size(); ++i) {
        if (runs_.empty() || runs_.back().actor != watched_[i].actor) {
            runs_.push_back({watched_[i].actor, i, 0});
        }
        ++runs_.back().count;
    }
    ReadBoxes();
}

void ZombieTargetCache::Track(const ActorBehaviour& actor) {
    walk_.clear();
    walk_.push_back(actor.Owner());
    while (!walk_.empty()) {
        const engine::SceneObject* node = walk_.back();
        walk_.pop_back();
        found_.clear();
        node->FindComponents(found_);
        for (const engine::Collider* collider : found_) {
            ActorBehaviour* owner = ActorHelpers::ActorOf(collider);
            if (owner != nullptr && !fellows_.Contains(owner)) {
                watched_.push_back({collider, owner});
            }
        }
        for (size_t i = 0; i < node->ChildCount(); ++i) {
            walk_.push_back(node->Child(i));
        }
    }
}

}  // namespace game
