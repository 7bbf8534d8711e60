#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <span>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/SweepHit.h"
#include "engine/scene/World.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/AllianceMatrix.h"

namespace game {

// What the hit queries of one World share: the lock, the two result buffers, the pool of
// checker colliders and the alliance matrix. It is a system of its World, found the way the
// World's physics is; ActorHelpers makes it on first use and the World keeps it to its end, so
// every World (a run, a test, a tool) starts with empty buffers, its own checkers and no
// alliances.
class ActorQueryState final : public engine::WorldSystem {
public:
    // Made by For, which hands it to the World.
    explicit ActorQueryState(engine::World& world);
    ~ActorQueryState() override;
    ActorQueryState(const ActorQueryState&) = delete;
    ActorQueryState& operator=(const ActorQueryState&) = delete;

    // The state of `world`, or null while it has none.
    static ActorQueryState* Of(const engine::World& world);
    // The state of `world`, made and handed to the world on first use.
    static ActorQueryState& For(engine::World& world);

    void OnFramePhase(engine::FramePhase /*phase*/) override {}

    // Held by each query for its whole run.
    std::mutex& Locker() { return locker_; }
    std::span<engine::Collider*> OverlapResults() { return resultOverlap_; }
    std::span<engine::SweepHit> SweepResults() { return resultHit_; }
    engine::LayerMask ActorLayer() const { return layerActor_; }
    AllianceMatrix& Alliances() { return alliances_; }
    const AllianceMatrix& Alliances() const { return alliances_; }

    // Builds the pool unless it exists: on the first call, and again once its container is gone.
    void EnsureCheckers();
    // The first checker of the kind's pool, taken out of it; null, with an engine-log error,
    // when the pool is empty or the kind has none.
    engine::Collider* TakeChecker(engine::ColliderShape kind);
    // Appends the checker to its kind's pool, deactivated.
    void PutChecker(engine::Collider& checker);

private:
    static constexpr size_t KIND_COUNT = static_cast<size_t>(engine::ColliderShape::OTHER);

    engine::World& world_;
    std::mutex locker_;
    std::array<engine::Collider*, ActorHelpers::RESULT_CAPACITY> resultOverlap_{};
    std::array<engine::SweepHit, ActorHelpers::RESULT_CAPACITY> resultHit_{};
    // Resolved by name in the engine's standard layer table.
    engine::LayerMask layerActor_;
    engine::Ref<engine::SceneObject> checkerContainer_;
    // Indexed by ColliderShape.
    std::array<std::vector<engine::Ref<engine::Collider>>, KIND_COUNT> checkers_;
    AllianceMatrix alliances_;
};

}  // namespace game
