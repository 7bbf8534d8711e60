#include "game/actor/ActorHelpers.h"

#include <mutex>
#include <span>
#include <string>

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/SweepHit.h"
#include "engine/scene/World.h"
#include "game/actor/ActorBehaviour.h"
#include "game/actor/ActorQueryState.h"
#include "game/actor/ActorSet.h"
#include "game/core/GameConstants.h"
#include "game/core/SceneObjectExtensions.h"

namespace game {

namespace {

using engine::Collider;
using engine::Vec2;
using engine::Vec3;

// The World the queries run in: the World of the given component, else the current one.
engine::World* WorldFor(const engine::Component* near) {
    return near != nullptr && near->OwnerWorld() != nullptr ? near->OwnerWorld()
                                                            : engine::World::Current();
}

// The query state of the current World; null, with `purpose` on the engine log, without one.
ActorQueryState* CurrentState(const char* purpose) {
    engine::World* world = engine::World::Current();
    if (world == nullptr) {
        engine::Log::Error(std::string(purpose) + " needs a World, but there is none.");
        return nullptr;
    }
    return &ActorQueryState::For(*world);
}

// What a query works with: the physics and the shared state of one World.
struct QueryContext {
    engine::PhysicsWorld2D* physics = nullptr;
    ActorQueryState* state = nullptr;

    explicit operator bool() const { return physics != nullptr; }
};

// The context in the World of `near`, else the current one; empty, logged, without physics.
QueryContext ContextFor(const engine::Component* near) {
    engine::World* world = WorldFor(near);
    engine::PhysicsWorld2D* physics =
        world != nullptr ? engine::PhysicsWorld2D::Of(*world) : nullptr;
    if (physics == nullptr) {
        engine::Log::Error("A hit query needs the 2D physics of the World, but there is none.");
        return {};
    }
    return {physics, &ActorQueryState::For(*world)};
}

// The context of a scan by collider; empty, with `missing` on the log, without a collider.
QueryContext ContextForCollider(const Collider* collider, const char* missing) {
    if (collider == nullptr) {
        engine::Log::Error(missing);
        return {};
    }
    return ContextFor(collider);
}

bool OnObstacleLayer(const Collider* collider) {
    return collider->Layer() == ActorHelpers::OBSTACLE_LAYER;
}

// An actor that stands in the way: it blocks pathing and belongs to the category.
bool Blocks(const ActorBehaviour* actor, const ActorBehaviour* caster, TargetCategory targets) {
    return actor != nullptr && actor->BlockPathing() && targets.Check(caster, actor);
}

// The actor behind a found collider when it may be hit and belongs to the category, as seen
// from the caster. An actor's colliders tend to come one after another, and nothing changes
// during a query, so the last answer is reused for the same actor.
//
// Actors in `turnedAway` are known to fail the category; they are passed over without reading
// them, which in a crowd saves a wait on memory for every body the query meets.
class HittableFilter {
public:
    HittableFilter(const ActorBehaviour* caster, TargetCategory targets,
                   const ActorSet* turnedAway)
        : caster_(caster), targets_(targets), turnedAway_(turnedAway) {}

    ActorBehaviour* operator()(const Collider* collider) {
        ActorBehaviour* actor = ActorHelpers::ActorOf(collider);
        if (actor == nullptr) {
            return nullptr;
        }
        if (actor != last_) {
            last_ = actor;
            lastHittable_ = !TurnedAway(actor) && actor->CanBeHit() &&
                            targets_.Check(caster_, actor);
        }
        return lastHittable_ ? actor : nullptr;
    }

private:
    bool TurnedAway(const ActorBehaviour* actor) const {
        return turnedAway_ != nullptr && turnedAway_->Contains(actor);
    }

    const ActorBehaviour* caster_;
    TargetCategory targets_;
    const ActorSet* turnedAway_;
    const ActorBehaviour* last_ = nullptr;
    bool lastHittable_ = false;
};

void AppendHittable(std::span<Collider* const> found, ActorHelpers::ActorList& listHits,
                    const ActorBehaviour* caster, TargetCategory targets,
                    const ActorSet* turnedAway) {
    HittableFilter hittable(caster, targets, turnedAway);
    for (const Collider* collider : found) {
        if (ActorBehaviour* actor = hittable(collider)) {
            listHits.push_back(actor);
        }
    }
}

// Sweeps a circle from src to dest on the actor layer; the hits, nearest first, are in the
// shared buffer.
size_t SweepActors(const QueryContext& query, const Vec3& src, const Vec3& dest, float radius) {
    const Vec2 origin = src.XY();
    const Vec2 direction = dest.XY() - origin;
    return query.physics->SweepCircle(origin, radius, direction, direction.Length(),
                                      query.state->ActorLayer(), query.state->SweepResults());
}

// The circle-ray scans walk their hits through a visitor, so that the first-hit form stops at
// the first hittable actor instead of repeating the scan.
template <class Visit>
void VisitSweptActors(const ActorBehaviour* caster, const Vec3& src, const Vec3& dest, float radius,
                      TargetCategory targets, Visit visit) {
    const QueryContext query = ContextFor(caster);
    if (!query) {
        return;
    }
    std::lock_guard lock(query.state->Locker());
    const size_t count = SweepActors(query, src, dest, radius);
    HittableFilter hittable(caster, targets, nullptr);
    for (size_t i = 0; i < count; ++i) {
        ActorBehaviour* actor = hittable(query.state->SweepResults()[i].collider);
        if (actor != nullptr && !visit(actor)) {
            return;
        }
    }
}

}  // namespace

// --- Set-up and alliances ------------------------------------------------------------------

void ActorHelpers::Init() {
    ActorQueryState* state = CurrentState("Setting up the hit queries");
    if (state == nullptr) {
        return;
    }
    state->EnsureCheckers();
    state->Alliances().SetAllied("player-1", "neutral", true);
    state->Alliances().SetAllied("neutral", "player-1", true);
}

bool ActorHelpers::IsAllied(std::string_view playerA, std::string_view playerB) {
    engine::World* world = engine::World::Current();
    const ActorQueryState* state = world != nullptr ? ActorQueryState::Of(*world) : nullptr;
    return state != nullptr && state->Alliances().IsAllied(playerA, playerB);
}

void ActorHelpers::SetAllied(std::string_view playerA, std::string_view playerB, bool allied) {
    if (ActorQueryState* state = CurrentState("Entering an alliance")) {
        state->Alliances().SetAllied(playerA, playerB, allied);
    }
}

uint8_t ActorHelpers::NextRandomNumber() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? static_cast<uint8_t>(world->Rng().Range(0, 100)) : 0;
}

// --- Checker pool --------------------------------------------------------------------------

Collider* ActorHelpers::TakeChecker(const Collider* cld, const Vec3& position, const Vec3& scale,
                                    float rotation) {
    if (cld == nullptr || cld->ShapeKind() == engine::ColliderShape::OTHER) {
        return nullptr;
    }
    engine::World* world = WorldFor(cld);
    if (world == nullptr) {
        return nullptr;
    }
    Collider* checker = ActorQueryState::For(*world).TakeChecker(cld->ShapeKind());
    if (checker == nullptr) {
        return nullptr;
    }
    checker->CopyShapeFrom(*cld);
    checker->SetEnabled(true);
    engine::SceneObject* node = checker->Owner();
    node->SetWorldPosition(position);
    node->SetLocalEulerAngles({0.0f, 0.0f, rotation});
    node->SetLocalScale(scale);
    return checker;
}

void ActorHelpers::PutChecker(Collider* checker) {
    engine::World* world = checker != nullptr ? WorldFor(checker) : nullptr;
    if (world != nullptr) {
        ActorQueryState::For(*world).PutChecker(*checker);
    }
}

// --- Queries -------------------------------------------------------------------------------

// The scans meet the same colliders frame after frame, so the actor found for one is kept on
// it until the hierarchy changes.
ActorBehaviour* ActorHelpers::ActorOf(const Collider* collider) {
    const engine::World* world = collider->OwnerWorld();
    if (world == nullptr) {
        return SceneObjectExtensions::GetComponentInHierarchy<ActorBehaviour>(collider->Owner());
    }
    const uint64_t stamp = world->StructureStamp();
    engine::Component* cached = nullptr;
    if (collider->CachedLookup(stamp, cached)) {
        return static_cast<ActorBehaviour*>(cached);
    }
    ActorBehaviour* actor =
        SceneObjectExtensions::GetComponentInHierarchy<ActorBehaviour>(collider->Owner());
    collider->StoreLookup(stamp, actor);
    return actor;
}

bool ActorHelpers::CheckClearActor(const ActorBehaviour* caster, const ActorBehaviour* target,
                                   float size, TargetCategory targets) {
    if (caster == nullptr || target == nullptr) {
        return false;
    }
    const QueryContext query = ContextFor(caster);
    if (!query) {
        return false;
    }
    std::lock_guard lock(query.state->Locker());
    const Vec3 from = caster->Owner()->WorldPosition();
    const Vec3 delta = target->Owner()->WorldPosition() - from;
    const Vec3 direction = delta.Normalized();
    // Obstacles are swept for too: they block the line outright.
    const engine::LayerMask mask = query.state->ActorLayer() | engine::LayerBit(OBSTACLE_LAYER);
    const std::span<engine::SweepHit> hits = query.state->SweepResults();
    const size_t count =
        query.physics->SweepCircle(from.XY(), size, direction.XY(), delta.Length(), mask, hits);
    for (size_t i = 0; i < count; ++i) {
        const Collider* collider = hits[i].collider;
        if (OnObstacleLayer(collider)) {
            return false;
        }
        const ActorBehaviour* actor = ActorHelpers::ActorOf(collider);
        if (actor != target && Blocks(actor, caster, targets)) {
            return false;
        }
    }
    return true;
}

void ActorHelpers::HitScanBox(ActorList& listHits, const ActorBehaviour* caster, const Vec3& point,
                              Vec2 size, TargetCategory targets) {
    const QueryContext query = ContextFor(caster);
    if (!query) {
        return;
    }
    std::lock_guard lock(query.state->Locker());
    const std::span<Collider*> found = query.state->OverlapResults();
    const size_t count =
        query.physics->CollidersInBox(point.XY(), size, 0.0f, query.state->ActorLayer(), found);
    AppendHittable(found.first(count), listHits, caster, targets, nullptr);
}

void ActorHelpers::HitScanCircle(ActorList& listHits, const ActorBehaviour* caster,
                                 const Vec3& point, float radius, TargetCategory targets,
                                 const ActorSet* turnedAway) {
    const QueryContext query = ContextFor(caster);
    if (!query) {
        return;
    }
    std::lock_guard lock(query.state->Locker());
    const std::span<Collider*> found = query.state->OverlapResults();
    const size_t count =
        query.physics->CollidersInCircle(point.XY(), radius, query.state->ActorLayer(), found);
    AppendHittable(found.first(count), listHits, caster, targets, turnedAway);
}

void ActorHelpers::HitScanCircleRay(ActorList& listHits, const ActorBehaviour* caster,
                                    const Vec3& src, const Vec3& dest, float radius,
                                    TargetCategory targets) {
    VisitSweptActors(caster, src, dest, radius, targets, [&listHits](ActorBehaviour* actor) {
        listHits.push_back(actor);
        return true;
    });
}

ActorBehaviour* ActorHelpers::HitFirstScanCircleRay(const ActorBehaviour* caster, const Vec3& src,
                                                    const Vec3& dest, float radius,
                                                    TargetCategory targets) {
    ActorBehaviour* first = nullptr;
    VisitSweptActors(caster, src, dest, radius, targets, [&first](ActorBehaviour* actor) {
        first = actor;
        return false;
    });
    return first;
}

void ActorHelpers::HitScanCollider(ActorList& listHits, const ActorBehaviour* caster,
                                   const Collider* collider, TargetCategory targets,
                                   const ActorSet* turnedAway) {
    const QueryContext query =
        ContextForCollider(collider, "A hit scan by collider was given no collider.");
    if (!query) {
        return;
    }
    std::lock_guard lock(query.state->Locker());
    const std::span<Collider*> found = query.state->OverlapResults();
    const size_t count =
        query.physics->CollidersTouching(*collider, GameConstants::FILTER2D_ACTOR, found);
    AppendHittable(found.first(count), listHits, caster, targets, turnedAway);
}

ActorBehaviour* ActorHelpers::HitFirstScanCollider(const ActorBehaviour* caster,
                                                   const Collider* collider,
                                                   TargetCategory targets,
                                                   const ActorSet* turnedAway) {
    const QueryContext query =
        ContextForCollider(collider, "A hit scan by collider was given no collider.");
    if (!query) {
        return nullptr;
    }
    std::lock_guard lock(query.state->Locker());
    // The overlap stops at the first hittable actor instead of filling the buffer first: the
    // same actor, within the same RESULT_CAPACITY colliders, without testing those behind it.
    struct FirstHittable final : engine::ColliderPick {
        HittableFilter hittable;
        ActorBehaviour* actor = nullptr;
        FirstHittable(const ActorBehaviour* c, TargetCategory t, const ActorSet* away)
            : hittable(c, t, away) {}
        bool Picks(Collider& found) override {
            actor = hittable(&found);
            return actor != nullptr;
        }
    } pick(caster, targets, turnedAway);
    query.physics->FirstTouching(*collider, GameConstants::FILTER2D_ACTOR,
                                 query.state->OverlapResults().size(), pick);
    return pick.actor;
}

void ActorHelpers::PathScanCollider(ColliderList& hits, const ActorBehaviour* caster,
                                    const Collider* collider, const Vec3& position, float rotation,
                                    TargetCategory targets) {
    const QueryContext query = ContextForCollider(collider, "A path scan was given no collider.");
    if (!query) {
        return;
    }
    std::lock_guard lock(query.state->Locker());
    Collider* checker = TakeChecker(collider, position, collider->Owner()->WorldScale(), rotation);
    if (checker == nullptr) {
        return;
    }
    const std::span<Collider*> found = query.state->OverlapResults();
    const size_t count =
        query.physics->CollidersTouching(*checker, GameConstants::FILTER2D_PATHABLE, found);
    for (Collider* blocker : found.first(count)) {
        if (OnObstacleLayer(blocker) ||
            (!targets.IsNone() && Blocks(ActorHelpers::ActorOf(blocker), caster, targets))) {
            hits.push_back(blocker);
        }
    }
    PutChecker(checker);
}

}  // namespace game
