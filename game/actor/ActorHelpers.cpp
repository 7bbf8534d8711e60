#include "game/actor/ActorHelpers.h"

#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>

#include "engine/log/Log.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/ColliderCapsule.h"
#include "engine/physics/ColliderCircle.h"
#include "engine/physics/ColliderPolygon.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/SweepHit.h"
#include "engine/scene/World.h"
#include "game/actor/ActorBehaviour.h"
#include "game/core/GameConstants.h"
#include "game/core/SceneObjectExtensions.h"

namespace game {

namespace {

using engine::Collider;
using engine::Vec2;
using engine::Vec3;

enum CheckerKind : size_t { CIRCLE, BOX, CAPSULE, POLYGON, KIND_COUNT };

constexpr std::array<const char*, KIND_COUNT> CHECKER_NAMES{
    "ClearanceCheckerCircle", "ClearanceCheckerBox", "ClearanceCheckerCapsule",
    "ClearanceCheckerPolygon"};

// Everything the queries share. One instance, made on first use.
struct SharedState {
    std::mutex locker;
    std::array<Collider*, ActorHelpers::RESULT_CAPACITY> resultOverlap{};
    std::array<engine::SweepHit, ActorHelpers::RESULT_CAPACITY> resultHit{};
    // Resolved by name in the engine's standard layer table.
    engine::LayerMask layerActor = engine::PhysicsLayers().MaskOf({"Actor"});
    engine::Ref<engine::SceneObject> checkerContainer;
    std::array<std::vector<engine::Ref<Collider>>, KIND_COUNT> checkers;
    std::map<std::string, bool, std::less<>> alliesMatrix;
    // The "A|B" key of the last alliance lookup, reused so lookups allocate nothing.
    std::string allianceKey;
};

SharedState& Shared() {
    static SharedState state;
    return state;
}

bool KindOf(const Collider* cld, CheckerKind& kind) {
    if (dynamic_cast<const engine::ColliderCircle*>(cld) != nullptr) {
        kind = CIRCLE;
    } else if (dynamic_cast<const engine::ColliderBox*>(cld) != nullptr) {
        kind = BOX;
    } else if (dynamic_cast<const engine::ColliderCapsule*>(cld) != nullptr) {
        kind = CAPSULE;
    } else if (dynamic_cast<const engine::ColliderPolygon*>(cld) != nullptr) {
        kind = POLYGON;
    } else {
        return false;
    }
    return true;
}

Collider* AddTriggerCollider(engine::SceneObject& node, CheckerKind kind) {
    switch (kind) {
        case CIRCLE:
            return node.AddComponent<engine::ColliderCircle>(
                engine::ColliderCircleDef{.trigger = true});
        case BOX:
            return node.AddComponent<engine::ColliderBox>(engine::ColliderBoxDef{.trigger = true});
        case CAPSULE:
            return node.AddComponent<engine::ColliderCapsule>(
                engine::ColliderCapsuleDef{.trigger = true});
        default:
            return node.AddComponent<engine::ColliderPolygon>(
                engine::ColliderPolygonDef{.trigger = true});
    }
}

// Builds the pool unless it exists: on the first call, and again once the World that held it
// is gone (every test, tool or run that makes a new World).
void EnsureCheckers() {
    SharedState& s = Shared();
    if (s.checkerContainer) {
        return;
    }
    engine::World* world = engine::World::Current();
    if (world == nullptr) {
        engine::Log::Error("The clearance checkers need a World, but there is none.");
        return;
    }
    engine::SceneObject* container = world->CreateObject("ClearanceCheckerContainer");
    world->KeepAcrossLoads(container);
    s.checkerContainer = container;
    for (auto& pool : s.checkers) {
        pool.clear();
    }
    for (int i = 1; i <= ActorHelpers::CHECKERS_PER_KIND; ++i) {
        for (size_t kind = 0; kind < KIND_COUNT; ++kind) {
            engine::SceneObject* node =
                world->CreateObject(CHECKER_NAMES[kind] + std::to_string(i));
            s.checkers[kind].emplace_back(AddTriggerCollider(*node, CheckerKind(kind)));
            node->SetParent(container, false);
            node->SetActive(false);
        }
    }
}

void CopyShape(const Collider& from, Collider& to, CheckerKind kind) {
    to.SetOffset(from.Offset());
    switch (kind) {
        case CIRCLE:
            static_cast<engine::ColliderCircle&>(to).SetRadius(
                static_cast<const engine::ColliderCircle&>(from).Radius());
            break;
        case BOX: {
            const auto& box = static_cast<const engine::ColliderBox&>(from);
            auto& copy = static_cast<engine::ColliderBox&>(to);
            copy.SetSize(box.Size());
            copy.SetEdgeRadius(box.EdgeRadius());
            break;
        }
        case CAPSULE: {
            const auto& capsule = static_cast<const engine::ColliderCapsule&>(from);
            auto& copy = static_cast<engine::ColliderCapsule&>(to);
            copy.SetSize(capsule.Size());
            copy.SetDirection(capsule.Direction());
            break;
        }
        default: {
            const auto& polygon = static_cast<const engine::ColliderPolygon&>(from);
            auto& copy = static_cast<engine::ColliderPolygon&>(to);
            copy.SetPoints(polygon.Points());
            copy.SetEdgeRadius(polygon.EdgeRadius());
            break;
        }
    }
}

// The physics the queries run in: the World of the given component, else the current one.
engine::PhysicsWorld2D* PhysicsFor(const engine::Component* near) {
    engine::World* world = near != nullptr && near->OwnerWorld() != nullptr
                               ? near->OwnerWorld()
                               : engine::World::Current();
    engine::PhysicsWorld2D* physics =
        world != nullptr ? engine::PhysicsWorld2D::Of(*world) : nullptr;
    if (physics == nullptr) {
        engine::Log::Error("A hit query needs the 2D physics of the World, but there is none.");
    }
    return physics;
}

// The physics of a scan by collider; null, with `missing` on the log, when there is no collider.
engine::PhysicsWorld2D* PhysicsForCollider(const Collider* collider, const char* missing) {
    if (collider == nullptr) {
        engine::Log::Error(missing);
        return nullptr;
    }
    return PhysicsFor(collider);
}

ActorBehaviour* ActorOf(const Collider* collider) {
    return SceneObjectExtensions::GetComponentInHierarchy<ActorBehaviour>(collider->Owner());
}

// The actor behind a found collider when it may be hit and belongs to the category.
ActorBehaviour* Hittable(const Collider* collider, const ActorBehaviour* caster,
                         TargetCategory targets) {
    ActorBehaviour* actor = ActorOf(collider);
    if (actor == nullptr || !actor->CanBeHit() || !targets.Check(caster, actor)) {
        return nullptr;
    }
    return actor;
}

bool OnObstacleLayer(const Collider* collider) {
    return collider->Layer() == ActorHelpers::OBSTACLE_LAYER;
}

// An actor that stands in the way: it blocks pathing and belongs to the category.
bool Blocks(const ActorBehaviour* actor, const ActorBehaviour* caster, TargetCategory targets) {
    return actor != nullptr && actor->BlockPathing() && targets.Check(caster, actor);
}

void AppendHittable(std::span<Collider* const> found, ActorHelpers::ActorList& listHits,
                    const ActorBehaviour* caster, TargetCategory targets) {
    for (const Collider* collider : found) {
        if (ActorBehaviour* actor = Hittable(collider, caster, targets)) {
            listHits.push_back(actor);
        }
    }
}

// Sweeps a circle from src to dest on the actor layer; the hits, nearest first, are in the
// shared buffer.
size_t SweepActors(engine::PhysicsWorld2D& physics, const Vec3& src, const Vec3& dest,
                   float radius) {
    SharedState& s = Shared();
    const Vec2 origin = src.XY();
    const Vec2 direction = dest.XY() - origin;
    return physics.SweepCircle(origin, radius, direction, direction.Length(), s.layerActor,
                               s.resultHit);
}

// The circle-ray and collider scans walk their hits through a visitor, so that the first-hit
// forms stop at the first hittable actor instead of repeating the scan.
template <class Visit>
void VisitSweptActors(const ActorBehaviour* caster, const Vec3& src, const Vec3& dest, float radius,
                      TargetCategory targets, Visit visit) {
    engine::PhysicsWorld2D* physics = PhysicsFor(caster);
    if (physics == nullptr) {
        return;
    }
    SharedState& s = Shared();
    std::lock_guard lock(s.locker);
    const size_t count = SweepActors(*physics, src, dest, radius);
    for (size_t i = 0; i < count; ++i) {
        ActorBehaviour* actor = Hittable(s.resultHit[i].collider, caster, targets);
        if (actor != nullptr && !visit(actor)) {
            return;
        }
    }
}

template <class Visit>
void VisitTouchingActors(const ActorBehaviour* caster, const Collider* collider,
                         TargetCategory targets, Visit visit) {
    engine::PhysicsWorld2D* physics =
        PhysicsForCollider(collider, "A hit scan by collider was given no collider.");
    if (physics == nullptr) {
        return;
    }
    SharedState& s = Shared();
    std::lock_guard lock(s.locker);
    const size_t count =
        physics->CollidersTouching(*collider, GameConstants::FILTER2D_ACTOR, s.resultOverlap);
    for (size_t i = 0; i < count; ++i) {
        ActorBehaviour* actor = Hittable(s.resultOverlap[i], caster, targets);
        if (actor != nullptr && !visit(actor)) {
            return;
        }
    }
}

}  // namespace

// --- Set-up and alliances ------------------------------------------------------------------

void ActorHelpers::Init() {
    EnsureCheckers();
    SetAllied("player-1", "neutral", true);
    SetAllied("neutral", "player-1", true);
}

bool ActorHelpers::IsAllied(std::string_view playerA, std::string_view playerB) {
    SharedState& s = Shared();
    s.allianceKey.assign(playerA);
    s.allianceKey += '|';
    s.allianceKey += playerB;
    const auto found = s.alliesMatrix.find(s.allianceKey);
    return found != s.alliesMatrix.end() && found->second;
}

void ActorHelpers::SetAllied(std::string_view playerA, std::string_view playerB, bool allied) {
    std::string key(playerA);
    key += '|';
    key += playerB;
    Shared().alliesMatrix[std::move(key)] = allied;
}

uint8_t ActorHelpers::NextRandomNumber() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? static_cast<uint8_t>(world->Rng().Range(0, 100)) : 0;
}

// --- Checker pool --------------------------------------------------------------------------

Collider* ActorHelpers::TakeChecker(const Collider* cld, const Vec3& position, const Vec3& scale,
                                    float rotation) {
    CheckerKind kind{};
    if (cld == nullptr || !KindOf(cld, kind)) {
        return nullptr;
    }
    EnsureCheckers();
    auto& pool = Shared().checkers[kind];
    if (pool.empty() || !pool.front()) {
        engine::Log::Error(std::string("No free clearance checker for a ") + CHECKER_NAMES[kind]);
        return nullptr;
    }
    Collider* checker = pool.front().Get();
    pool.erase(pool.begin());
    CopyShape(*cld, *checker, kind);
    checker->SetEnabled(true);
    engine::SceneObject* node = checker->Owner();
    node->SetWorldPosition(position);
    node->SetLocalEulerAngles({0.0f, 0.0f, rotation});
    node->SetLocalScale(scale);
    return checker;
}

void ActorHelpers::PutChecker(Collider* checker) {
    CheckerKind kind{};
    if (checker == nullptr || !KindOf(checker, kind)) {
        return;
    }
    checker->Owner()->SetActive(false);
    Shared().checkers[kind].emplace_back(checker);
}

// --- Queries -------------------------------------------------------------------------------

bool ActorHelpers::CheckClearActor(const ActorBehaviour* caster, const ActorBehaviour* target,
                                   float size, TargetCategory targets) {
    if (caster == nullptr || target == nullptr) {
        return false;
    }
    engine::PhysicsWorld2D* physics = PhysicsFor(caster);
    if (physics == nullptr) {
        return false;
    }
    SharedState& s = Shared();
    std::lock_guard lock(s.locker);
    const Vec3 from = caster->Owner()->WorldPosition();
    const Vec3 delta = target->Owner()->WorldPosition() - from;
    const Vec3 direction = delta.Normalized();
    // Obstacles are swept for too: they block the line outright.
    const engine::LayerMask mask = s.layerActor | engine::LayerBit(OBSTACLE_LAYER);
    const size_t count =
        physics->SweepCircle(from.XY(), size, direction.XY(), delta.Length(), mask, s.resultHit);
    for (size_t i = 0; i < count; ++i) {
        const Collider* collider = s.resultHit[i].collider;
        if (OnObstacleLayer(collider)) {
            return false;
        }
        const ActorBehaviour* actor = ActorOf(collider);
        if (actor != target && Blocks(actor, caster, targets)) {
            return false;
        }
    }
    return true;
}

void ActorHelpers::HitScanBox(ActorList& listHits, const ActorBehaviour* caster, const Vec3& point,
                              Vec2 size, TargetCategory targets) {
    engine::PhysicsWorld2D* physics = PhysicsFor(caster);
    if (physics == nullptr) {
        return;
    }
    SharedState& s = Shared();
    std::lock_guard lock(s.locker);
    const size_t count =
        physics->CollidersInBox(point.XY(), size, 0.0f, s.layerActor, s.resultOverlap);
    AppendHittable({s.resultOverlap.data(), count}, listHits, caster, targets);
}

void ActorHelpers::HitScanCircle(ActorList& listHits, const ActorBehaviour* caster,
                                 const Vec3& point, float radius, TargetCategory targets) {
    engine::PhysicsWorld2D* physics = PhysicsFor(caster);
    if (physics == nullptr) {
        return;
    }
    SharedState& s = Shared();
    std::lock_guard lock(s.locker);
    const size_t count =
        physics->CollidersInCircle(point.XY(), radius, s.layerActor, s.resultOverlap);
    AppendHittable({s.resultOverlap.data(), count}, listHits, caster, targets);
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
                                   const Collider* collider, TargetCategory targets) {
    VisitTouchingActors(caster, collider, targets, [&listHits](ActorBehaviour* actor) {
        listHits.push_back(actor);
        return true;
    });
}

ActorBehaviour* ActorHelpers::HitFirstScanCollider(const ActorBehaviour* caster,
                                                   const Collider* collider,
                                                   TargetCategory targets) {
    ActorBehaviour* first = nullptr;
    VisitTouchingActors(caster, collider, targets, [&first](ActorBehaviour* actor) {
        first = actor;
        return false;
    });
    return first;
}

void ActorHelpers::PathScanCollider(ColliderList& hits, const ActorBehaviour* caster,
                                    const Collider* collider, const Vec3& position, float rotation,
                                    TargetCategory targets) {
    engine::PhysicsWorld2D* physics =
        PhysicsForCollider(collider, "A path scan was given no collider.");
    if (physics == nullptr) {
        return;
    }
    SharedState& s = Shared();
    std::lock_guard lock(s.locker);
    Collider* checker = TakeChecker(collider, position, collider->Owner()->WorldScale(), rotation);
    if (checker == nullptr) {
        return;
    }
    const size_t count =
        physics->CollidersTouching(*checker, GameConstants::FILTER2D_PATHABLE, s.resultOverlap);
    for (size_t i = 0; i < count; ++i) {
        Collider* found = s.resultOverlap[i];
        if (OnObstacleLayer(found) ||
            (!targets.IsNone() && Blocks(ActorOf(found), caster, targets))) {
            hits.push_back(found);
        }
    }
    PutChecker(checker);
}

}  // namespace game
