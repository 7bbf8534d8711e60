/*
 * Steers a zombie through idle, move and attack orders. ReceiveOrder prepares the body and the
 * timer for a new order, and UpdateIdle, UpdateMove and UpdateAttack carry it out, while
 * UpdateDefault sends the zombie on another leg towards negative x. Alongside, UpdateGeneric scans
 * for targets and turns a reachable one into an attack order. timeTransition is shared by the idle
 * time and the attack's patience, and timeAIUpdate holds back the scans. The size and attribute
 * record used throughout are filled in once, when the actor reports ready.
 */
#include "game/zombies/ZombieAIBehaviour.h"

#include <algorithm>

#include "engine/data/FieldList.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/ZombieAttribute.h"
#include "game/core/Helpers.h"
#include "game/defenders/BuildingBehaviour.h"
#include "game/zombies/ZombieBehaviour.h"
#include "game/zombies/ZombieTargetCache.h"

namespace game {

namespace {

using F = TargetCategory::FLAGS;
using engine::Vec3;

// Scan results a zombie AI holds at once without the list growing in a battle.
constexpr size_t SCAN_RESERVED_HITS = 16;

}  // namespace

// Decides both whom a scan may find and whom an attack order may keep: UpdateAttack checks it
// again on each call, so a target that no longer fits ends the order.
const TargetCategory ZombieAIBehaviour::ALLOWED_TARGETS{F::GROUND, F::ENEMY, F::ALIVE};
// What counts as standing in the way when the path to a target is tested: living buildings.
const TargetCategory ZombieAIBehaviour::PATH_TARGETS{F::BUILDING, F::ALIVE};

ZombieAIBehaviour::ZombieAIBehaviour() {
    listHits.reserve(SCAN_RESERVED_HITS);
}

void ZombieAIBehaviour::DescribeFields(engine::FieldList<ZombieAIBehaviour>& f) {
    f.Inherit<ActorAIBehaviour>()
        .Add("maximumMoveDistance", &ZombieAIBehaviour::maximumMoveDistance)
        .Add("idleTimeTicks", &ZombieAIBehaviour::idleTimeTicks)
        .Add("targetScanRange", &ZombieAIBehaviour::targetScanRange)
        .Check([](const ZombieAIBehaviour& ai) -> std::string {
            // With min at least 0 and not above max, max cannot be negative either.
            if (ai.idleTimeTicks.min < 0 || ai.idleTimeTicks.min > ai.idleTimeTicks.max) {
                return "idleTimeTicks must have 0 <= min <= max";
            }
            if (ai.targetScanRange < 0.0f || ai.maximumMoveDistance < 0.0f) {
                return "targetScanRange and maximumMoveDistance must not be negative";
            }
            return "";
        });
}

ZombieBehaviour* ZombieAIBehaviour::Zombie() const {
    return zombie.Get();
}

engine::ConvexShape2D ZombieAIBehaviour::ScanCircle(const engine::Vec3& centre, float radius) {
    // A negative radius becomes 0. The field check covers targetScanRange, but an ability's cast
    // range also comes through here.
    return engine::ConvexShape2D::Circle(centre.XY(), std::max(radius, 0.0f));
}

float ZombieAIBehaviour::Delta() const {
    return OwnerWorld()->Time().Delta();
}

// --- Set-up -------------------------------------------------------------------------------

void ZombieAIBehaviour::Construct() {
    ActorAIBehaviour::Construct();
    ActorBehaviour* self = actor.Get();
    if (self == nullptr) {
        return;
    }
    // Without a ZombieBehaviour the AI logs the error and switches itself off. The ready handler
    // is then not added, so the size and record stay unset.
    zombie = dynamic_cast<ZombieBehaviour*>(self);
    if (!zombie) {
        engine::Log::Error("A zombie AI needs a ZombieBehaviour beside it", OwnerPath());
        SetEnabled(false);
        return;
    }
    self->AddEventHandler("ActorReady",
                          ActorBehaviour::Handler::Bind(this, &ZombieAIBehaviour::ActorReadyHandler));
}

void ZombieAIBehaviour::ActorReadyHandler(ActorEventData&) {
    ZombieBehaviour* body = zombie.Get();
    if (body == nullptr) {
        return;
    }
    // The set-up is done once: the handler takes itself off with the same object and method it was
    // added with.
    body->RemoveEventHandler(
        "ActorReady", ActorBehaviour::Handler::Bind(this, &ZombieAIBehaviour::ActorReadyHandler));
    const engine::Collider* contact = body->ContactCollider();
    // Despite its name this is the full height of the contact bounds: a collider 0.8 high gives
    // 0.8 here and 0.4 for the half. Without a collider both are 0. The path checks use the full
    // value.
    sizeRadius = contact != nullptr ? contact->WorldBounds().Size().y : 0.0f;
    sizeRadiusHalf = sizeRadius * 0.5f;
    zombieAtr = body->ZombieRecord();
    body->RefreshStatus();
    body->Idle();
}

// --- Orders -------------------------------------------------------------------------------

void ZombieAIBehaviour::ReceiveOrder() {
    ZombieBehaviour* body = zombie.Get();
    if (body == nullptr || !currentOrder) {
        return;
    }
    // Cleared for every order and set again only for an attack, so a zombie that gives up a chase
    // goes back to its walk.
    body->SetAltMoveAnim(false);
    if (currentOrder->Is("idle")) {
        body->Idle();
        timeTransition = static_cast<float>(idleTimeTicks.Random()) * IDLE_TICK;
    } else if (currentOrder->Is("attack")) {
        body->PlayGrrSound();
        body->SetAltMoveAnim(true);
        // Set once for the order. UpdateAttack draws it down only on updates where the way is
        // blocked and does not refill it, so separate blockages add up.
        timeTransition = ATTACK_GIVE_UP_TIME;
    }
}

void ZombieAIBehaviour::UpdateDefault() {
    if (timeTransition > 0.0f) {
        timeTransition -= Delta();
        return;
    }
    ZombieBehaviour* body = zombie.Get();
    if (body == nullptr || !body->CanMove()) {
        return;
    }
    const ZombieAttribute* record = zombieAtr.Get();
    const float speed = record != nullptr ? record->movementSpeed : 0.0f;
    // The step is the walking velocity, while the order below uses maximumMoveDistance for its
    // length. From x = 10 with a distance of 3 the leg ends at x = 7, with y and z unchanged.
    const Vec3 step = Vec3{-1.0f, 0.0f, 0.0f} * speed;
    if (body->CheckMovable(step)) {
        IssueOrder("move", body->Owner()->WorldPosition() +
                               Vec3{-1.0f, 0.0f, 0.0f} * maximumMoveDistance);
    } else {
        IssueOrder("idle");
    }
}

void ZombieAIBehaviour::UpdateIdle() {
    // The time is taken off before the test, so an idle of zero ticks ends on its first update.
    timeTransition -= Delta();
    if (timeTransition <= 0.0f) {
        FinishOrder();
    }
}

// A leg ends within endReachedDistance of its end, and also once the end lies behind the
// walk: a step longer than twice that distance would otherwise pass over the end, and the
// next leg would be aimed back at it, away from the wall. The zombie then stands on the end.
bool ZombieAIBehaviour::ArrivedAt(const Vec3& position) const {
    const engine::Vec2 left = destination.XY() - position.XY();
    if (left.Length() <= endReachedDistance) {
        return true;
    }
    // The sign of the dot product tells whether the end is still ahead. Walking at (-2, 0) with
    // (-0.5, 0) left gives 1, so the walk goes on; with (0.3, 0) left it gives -0.6, so the end
    // was passed. Zero counts as arrived, which is why UpdateMove asks only while the zombie is
    // moving.
    const engine::Vec2 velocity = zombie->MoveVelocity().XY();
    return left.x * velocity.x + left.y * velocity.y <= 0.0f;
}

void ZombieAIBehaviour::EndLeg() {
    ZombieBehaviour* body = zombie.Get();
    const Vec3 position = body->Owner()->WorldPosition();
    const engine::Vec2 left = destination.XY() - position.XY();
    // Only a leg that overshot is put back on its end; one that stopped within the distance stays
    // where it is. The height z is kept.
    if (left.Length() > endReachedDistance) {
        body->Owner()->SetWorldPosition({destination.x, destination.y, position.z});
    }
    body->MoveStop();
    // The idle is queued before the move order is finished, so that it is there to follow it.
    QueueOrder("idle");
    FinishOrder();
}

// A walking zombie, the most common, is told apart by its state alone: whether it may move is
// asked only of one standing still.
void ZombieAIBehaviour::UpdateMove() {
    ZombieBehaviour* body = zombie.Get();
    if (!body->IsMoving() && !body->IsAttacking() && body->CanMove()) {
        const Vec3 position = body->Owner()->WorldPosition();
        body->MoveToward(Helpers::Vector2ToAngle(destination.XY() - position.XY()));
    }
    if (body->IsMoving()) {
        // A walk that is blocked gives up the leg and rests, instead of pushing on towards the
        // destination.
        if (!body->CheckMovable()) {
            IssueOrder("idle");
            return;
        }
        if (ArrivedAt(body->Owner()->WorldPosition())) {
            EndLeg();
            return;
        }
    }
    // Also reached during a swing, when the blocks above are skipped, because ScanAttack is what
    // stops a swing with nobody left in the box.
    ScanAttack();
}

void ZombieAIBehaviour::ScanAttack() {
    ZombieBehaviour* body = zombie.Get();
    const ZombieAttribute* record = zombieAtr.Get();
    if (body == nullptr || record == nullptr) {
        return;
    }
    const engine::Collider* box = body->BoxMelee();
    ActorBehaviour* found = nullptr;
    ZombieTargetCache& cache = ZombieTargetCache::For(*OwnerWorld());
    const TargetCategory targets = record->attackTargets;
    // With no melee box, or when the cache rules a hit out, found stays null, which also ends a
    // swing in progress below.
    if (box != nullptr && cache.MayFind(*body, box->WorldShape(), targets)) {
        found = ActorHelpers::HitFirstScanCollider(body, box, targets,
                                                   cache.FellowsTurnedAway(*body, targets));
    }
    if (body->IsAttacking()) {
        if (found == nullptr) {
            body->AttackStop();
        }
        return;
    }
    if (found != nullptr) {
        // Set before Attack so that it already holds for the swing about to start: false against a
        // building, true against anyone else.
        body->SetAllAttackAnim(dynamic_cast<BuildingBehaviour*>(found) == nullptr);
        body->Attack();
    }
}

// Measures the gap between the two contact colliders, not between centres. If either is missing it
// falls back to the flat distance of the positions: 3 apart in x and 4 in y gives 5, whatever the
// z.
float ZombieAIBehaviour::ContactDistance(const ActorBehaviour& target) const {
    const engine::Collider* mine = zombie->ContactCollider();
    const engine::Collider* theirs = target.ContactCollider();
    if (mine == nullptr || theirs == nullptr) {
        const Vec3 d = target.Owner()->WorldPosition() - zombie->Owner()->WorldPosition();
        return d.XY().Length();
    }
    return mine->DistanceTo(*theirs).distance;
}

void ZombieAIBehaviour::UpdateAttack() {
    ZombieBehaviour* body = zombie.Get();
    ActorBehaviour* target = currentOrder ? currentOrder->Target() : nullptr;
    if (target != nullptr && ALLOWED_TARGETS.Check(body, target)) {
        const Vec3 position = body->Owner()->WorldPosition();
        const Vec3 toward = target->Owner()->WorldPosition() - position;
        const ZombieAttribute* record = zombieAtr.Get();
        // A velocity at walking speed straight at the target: an offset of (3, 4, 0) at speed 2
        // gives (1.2, 1.6, 0). Without a record it is zero.
        const Vec3 direction =
            toward.Normalized() * (record != nullptr ? record->movementSpeed : 0.0f);
        if (body->CheckMovable(direction) &&
            ActorHelpers::CheckClearActor(body, target, sizeRadius, PATH_TARGETS)) {
            if (ContactDistance(*target) > CONTACT_DISTANCE) {
                // The target has moved out of contact, so the swing is broken off before the chase
                // resumes.
                if (body->IsAttacking()) {
                    body->AttackStop();
                }
                if (body->CanAttack()) {
                    body->MoveToward(Helpers::Vector2ToAngle(toward.XY()));
                }
            } else if (body->CanMove()) {
                body->Attack(target);
            }
            // Updates with a clear way return here and use up none of the give-up time.
            return;
        }
        if (body->IsMoving()) {
            body->MoveStop();
        }
        timeTransition -= Delta();
        if (timeTransition > 0.0f) {
            return;
        }
    }
    // Reached when the target is gone or no longer allowed, or when the blocked time has run out.
    QueueOrder("idle");
    FinishOrder();
}

// --- Looking for targets ------------------------------------------------------------------

void ZombieAIBehaviour::UpdateGeneric() {
    if (timeAIUpdate > 0.0f) {
        timeAIUpdate -= Delta();
        return;
    }
    ZombieBehaviour* body = zombie.Get();
    if (body == nullptr || !body->CanAct()) {
        return;
    }
    // An attack order is kept until it ends; no better target is sought meanwhile.
    if (currentOrder && currentOrder->Is("attack")) {
        return;
    }
    ScanTargets();
}

// Callers make sure first that the zombie exists and can act. listHits is shared scratch space, so
// it is cleared here and its result used at once.
void ZombieAIBehaviour::ScanTargets() {
    ZombieBehaviour* body = zombie.Get();
    listHits.clear();
    const Vec3 centre = body->Owner()->WorldPosition();
    ZombieTargetCache& cache = ZombieTargetCache::For(*OwnerWorld());
    if (!cache.MayFind(*body, ScanCircle(centre, targetScanRange), ALLOWED_TARGETS)) {
        return;
    }
    ActorHelpers::HitScanCircle(listHits, body, centre, targetScanRange, ALLOWED_TARGETS,
                                cache.FellowsTurnedAway(*body, ALLOWED_TARGETS));
    if (listHits.empty()) {
        return;
    }
    // Only the first hit is considered. If the way to it is blocked, the others are not tried and
    // the scans rest for SCAN_REST_TIME; a scan that finds nobody sets no rest and is repeated on
    // the next update.
    ActorBehaviour* first = listHits.front();
    if (ActorHelpers::CheckClearActor(body, first, sizeRadius, PATH_TARGETS)) {
        IssueOrder("attack", first);
    } else {
        timeAIUpdate = SCAN_REST_TIME;
    }
}

}  // namespace game
