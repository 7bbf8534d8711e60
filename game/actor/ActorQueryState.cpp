/*
 * Finds or makes the query state of a World and lends out checker colliders from one first-in,
 * first-out pool per shape. A checker leaves its pool in TakeChecker and rejoins it at the end
 * through PutChecker, while EnsureCheckers fills the pools on demand. No method here takes the
 * lock itself; that is left to the caller.
 */
#include "game/actor/ActorQueryState.h"

#include <memory>
#include <string>

#include "engine/log/Log.h"

namespace game {

namespace {

using engine::ColliderShape;

// The kinds in the order their checkers are made, with their names.
struct CheckerKind {
    ColliderShape shape;
    const char* name;
};
constexpr std::array<CheckerKind, 4> CHECKER_KINDS{{
    {ColliderShape::CIRCLE, "ClearanceCheckerCircle"},
    {ColliderShape::BOX, "ClearanceCheckerBox"},
    {ColliderShape::CAPSULE, "ClearanceCheckerCapsule"},
    {ColliderShape::POLYGON, "ClearanceCheckerPolygon"},
}};

const char* NameOf(ColliderShape shape) {
    for (const CheckerKind& kind : CHECKER_KINDS) {
        if (kind.shape == shape) {
            return kind.name;
        }
    }
    return "ClearanceChecker";
}

}  // namespace

ActorQueryState::ActorQueryState(engine::World& world)
    : world_(world), layerActor_(engine::PhysicsLayers().MaskOf({"Actor"})) {}

ActorQueryState::~ActorQueryState() = default;

ActorQueryState* ActorQueryState::Of(const engine::World& world) {
    return world.FindSystem<ActorQueryState>();
}

ActorQueryState& ActorQueryState::For(engine::World& world) {
    if (ActorQueryState* existing = Of(world)) {
        return *existing;
    }
    return static_cast<ActorQueryState&>(
        *world.AdoptSystem(std::make_unique<ActorQueryState>(world)));
}

void ActorQueryState::EnsureCheckers() {
    if (checkerContainer_) {
        return;
    }
    engine::SceneObject* container = world_.CreateObject("ClearanceCheckerContainer");
    world_.KeepAcrossLoads(container);
    checkerContainer_ = container;
    // Entries left over from a pool whose container is gone would sit ahead of the new checkers,
    // and an empty reference at the front makes TakeChecker fail.
    for (auto& pool : checkers_) {
        pool.clear();
    }
    // One checker of each kind per pass: 5 passes over 4 kinds give 20 nodes, from
    // ClearanceCheckerCircle1 to ClearanceCheckerPolygon5.
    for (int i = 1; i <= ActorHelpers::CHECKERS_PER_KIND; ++i) {
        for (const CheckerKind& kind : CHECKER_KINDS) {
            engine::SceneObject* node = world_.CreateObject(kind.name + std::to_string(i));
            checkers_[static_cast<size_t>(kind.shape)].emplace_back(
                engine::Collider::AddTo(*node, kind.shape, true));
            node->SetParent(container, false);
            node->SetActive(false);
        }
    }
}

engine::Collider* ActorQueryState::TakeChecker(ColliderShape kind) {
    // The value of OTHER is also the number of pools, so as an index it would run past the array;
    // PutChecker turns it away for the same reason.
    if (kind == ColliderShape::OTHER) {
        return nullptr;
    }
    EnsureCheckers();
    auto& pool = checkers_[static_cast<size_t>(kind)];
    if (pool.empty() || !pool.front()) {
        engine::Log::Error(std::string("No free clearance checker for a ") + NameOf(kind));
        return nullptr;
    }
    engine::Collider* checker = pool.front().Get();
    pool.erase(pool.begin());
    return checker;
}

void ActorQueryState::PutChecker(engine::Collider& checker) {
    const ColliderShape kind = checker.ShapeKind();
    if (kind == ColliderShape::OTHER) {
        return;
    }
    // A checker its borrower switched on goes back to waiting inactive, as a newly made one does.
    checker.Owner()->SetActive(false);
    checkers_[static_cast<size_t>(kind)].emplace_back(&checker);
}

}  // namespace game
