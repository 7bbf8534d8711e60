#pragma once

#include "engine/physics/ConvexShape2D.h"
#include "engine/math/Vec3.h"
#include "engine/object/Ref.h"
#include "game/actor/ActorAIBehaviour.h"
#include "game/actor/TargetCategory.h"
#include "game/core/StampedRef.h"
#include "game/core/IntRange.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class ActorEventData;
class ZombieAttribute;
class ZombieBehaviour;

// The brain of every zombie, beside its ZombieBehaviour. With no order it sends the zombie
// walking a leg to the left and pauses between legs; while walking it swings at whatever
// enters the melee box; and it looks around for the hero (any living ground enemy within
// targetScanRange) and, when no living wall stands in the way, chases and attacks him. A
// failed look at a walled-off target rests the look for a second.
class ZombieAIBehaviour : public ActorAIBehaviour {
public:
    // Who may be chased and attacked; what blocks the way to them.
    static const TargetCategory ALLOWED_TARGETS;
    static const TargetCategory PATH_TARGETS;
    static constexpr float DEFAULT_MOVE_DISTANCE = 100.0f;
    // Seconds of blocked way before an attack order is given up.
    static constexpr float ATTACK_GIVE_UP_TIME = 3.0f;
    // Seconds without a look after a look found only walled-off targets.
    static constexpr float SCAN_REST_TIME = 1.0f;
    // Contact distance at which a chasing zombie swings instead of running on.
    static constexpr float CONTACT_DISTANCE = 0.1f;
    // One idle tick is half a second.
    static constexpr float IDLE_TICK = 0.5f;

    ZombieAIBehaviour();

    // Data fields: the AI's, "maximumMoveDistance", "idleTimeTicks" and "targetScanRange".
    static void DescribeFields(engine::FieldList<ZombieAIBehaviour>& f);

    ZombieBehaviour* Zombie() const;
    float SizeRadius() const { return sizeRadius; }
    float TimeTransition() const { return timeTransition; }
    float TimeAIUpdate() const { return timeAIUpdate; }

    void ReceiveOrder() override;
    void ActorReadyHandler(ActorEventData& evt);

    // Walking leg length; the wave spawner may set it per zombie.
    float maximumMoveDistance = DEFAULT_MOVE_DISTANCE;
    // Pause between legs, in half-second ticks, both ends included.
    IntRange idleTimeTicks;
    float targetScanRange = 0.0f;

protected:
    void Construct() override;
    void UpdateDefault() override;
    void UpdateIdle() override;
    void UpdateMove() override;
    void UpdateAttack() override;
    void UpdateGeneric() override;

    // The melee reflex while walking: swing at the first actor in the melee box, stop
    // swinging when it is empty.
    void ScanAttack();
    // Steps 4 and 5 of the look: the first allowed target in the scan circle is attacked when
    // the way to it is clear; else the look rests for a second.
    void ScanTargets();
    // Collider distance between the contact colliders of the zombie and `target`.
    float ContactDistance(const ActorBehaviour& target) const;
    float Delta() const;
    // A scan circle as the circle scans shape it, for the target cache.
    static engine::ConvexShape2D ScanCircle(const engine::Vec3& centre, float radius);

    StampedRef<ZombieBehaviour> zombie;
    StampedRef<ZombieAttribute> zombieAtr;
    float sizeRadius = 0.0f;
    float sizeRadiusHalf = 0.0f;

private:
    bool ArrivedAt(const engine::Vec3& position) const;
    void EndLeg();
};

}  // namespace game
