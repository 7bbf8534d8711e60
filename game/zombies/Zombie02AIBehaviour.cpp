/*
 * Adds a ranged throw to the zombie AI. Each UpdateGeneric that is neither resting nor under an
 * attack order tries ScanAbility1 first and looks for an attack target only if nothing was thrown.
 */
#include "game/zombies/Zombie02AIBehaviour.h"

#include "engine/data/FieldList.h"
#include "game/abilities/PowerThrowAbilityBehaviour.h"
#include "game/actor/ActorHelpers.h"
#include "game/zombies/ZombieBehaviour.h"
#include "game/zombies/ZombieTargetCache.h"

namespace game {

void Zombie02AIBehaviour::DescribeFields(engine::FieldList<Zombie02AIBehaviour>& f) {
    f.Inherit<ZombieAIBehaviour>();
}

void Zombie02AIBehaviour::Construct() {
    ZombieAIBehaviour::Construct();
    if (const engine::SceneObject* rock = Owner()->Find("Abilities/Skill01")) {
        abi1 = rock->FindComponent<Enemy02::PowerThrowAbilityBehaviour>();
    }
    timeNextAbility = ABILITY_INTERVAL;
}

void Zombie02AIBehaviour::UpdateGeneric() {
    if (timeAIUpdate > 0.0f) {
        timeAIUpdate -= Delta();
        return;
    }
    ZombieBehaviour* body = zombie.Get();
    if (body == nullptr || !body->CanAct()) {
        return;
    }
    if (currentOrder && currentOrder->Is("attack")) {
        return;
    }
    if (ScanAbility1()) {
        return;
    }
    ScanTargets();
}

bool Zombie02AIBehaviour::ScanAbility1() {
    Enemy02::PowerThrowAbilityBehaviour* rock = abi1.Get();
    ZombieBehaviour* body = zombie.Get();
    if (rock == nullptr || body == nullptr || rock->InCooldown()) {
        return false;
    }
    listHits.clear();
    const engine::Vec3 centre = body->Owner()->WorldPosition();
    const TargetCategory targets = rock->allowedTargets;
    ZombieTargetCache& cache = ZombieTargetCache::For(*OwnerWorld());
    // The cache is asked about the same circle that is scanned below; a smaller one could rule out
    // targets the scan would find.
    if (!cache.MayFind(*body, ScanCircle(centre, rock->castRange), targets)) {
        return false;
    }
    ActorHelpers::HitScanCircle(listHits, body, centre, rock->castRange, targets,
                                cache.FellowsTurnedAway(*body, targets));
    if (listHits.empty()) {
        return false;
    }
    // Counts only frames with the throw ready and a target in range, and is not refilled when the
    // target leaves. At 0.25 s a frame the cast comes on the fourth such frame. Until then false
    // lets ScanTargets run, and an attack order from it suspends the count.
    timeNextAbility -= Delta();
    if (timeNextAbility > 0.0f) {
        return false;
    }
    timeNextAbility = ABILITY_INTERVAL;
    body->CastAbility(rock, listHits.front());
    return true;
}

}  // namespace game
