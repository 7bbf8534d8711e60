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

bool ZombieTargetCache::MayFind(const ZombieBehaviour& zombie, const engine::Bounds2& area,
                                TargetCategory targets) {
    if (frame_ != world_.Time().FrameCount()) {
        Refresh();
    }
    if (!shortcut_) {
        return true;
    }
    for (const Candidate& c : candidates_) {
        if (Meet(c.bounds, area) && targets.Check(&zombie, c.actor)) {
            return true;
        }
    }
    return false;
}

// One pass over the roster a frame: a few thousand pointer reads for a large crowd, against a
// scan per zombie otherwise.
void ZombieTargetCache::Refresh() {
    frame_ = world_.Time().FrameCount();
    candidates_.clear();
    shortcut_ = true;
    zombieOwner_.clear();
    bool ownerSeen = false;
    ActorRoster* roster = ActorRoster::Of(world_);
    if (roster == nullptr) {
        return;
    }
    roster->Prune();
    for (const auto& entry : roster->Actors()) {
        ActorBehaviour* actor = entry.Get();
        if (auto* zombie = dynamic_cast<ZombieBehaviour*>(actor)) {
            const ActorAttribute* record = zombie->GetAttribute<ActorAttribute>();
            const std::string& owner = record != nullptr ? record->ownerId : zombieOwner_;
            if (!ownerSeen) {
                zombieOwner_ = owner;
                ownerSeen = true;
            } else if (owner != zombieOwner_) {
                shortcut_ = false;
            }
        } else if (actor != nullptr && actor->CanBeHit()) {
            Note(*actor);
        }
    }
}

// The bounds of every collider in the actor's tree on the actor layer, the layer the zombies'
// scans read. A collider of a nested actor only widens them, which keeps the answer safe.
void ZombieTargetCache::Note(ActorBehaviour& actor) {
    Candidate c;
    c.actor = &actor;
    walk_.clear();
    walk_.push_back(actor.Owner());
    while (!walk_.empty()) {
        const engine::SceneObject* node = walk_.back();
        walk_.pop_back();
        colliders_.clear();
        node->FindComponents(colliders_);
        for (const engine::Collider* collider : colliders_) {
            if (collider->Layer() == engine::PhysicsLayers::ACTOR) {
                Grow(c.bounds, collider->WorldBounds());
            }
        }
        for (size_t i = 0; i < node->ChildCount(); ++i) {
            walk_.push_back(node->Child(i));
        }
    }
    if (!c.bounds.IsEmpty()) {
        candidates_.push_back(c);
    }
}

}  // namespace game
