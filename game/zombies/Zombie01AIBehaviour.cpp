/*
 * Runs a zombie that mixes two abilities into its attack. Construct looks both up under the owner,
 * and UpdateGeneric, while an attack order has a target, hands that target to TryAbilityOn, which
 * draws one ability and casts it once the countdown runs out. Without an attack order the
 * inherited ScanTargets looks for someone to attack.
 */
#include "game/zombies/Zombie01AIBehaviour.h"

#include "engine/data/FieldList.h"
#include "engine/scene/World.h"
#include "game/abilities/StraggleAbilityBehaviour.h"
#include "game/abilities/ViciousBiteAbilityBehaviour.h"
#include "game/zombies/ZombieBehaviour.h"

namespace game {

void Zombie01AIBehaviour::DescribeFields(engine::FieldList<Zombie01AIBehaviour>& f) {
    f.Inherit<ZombieAIBehaviour>();
}

void Zombie01AIBehaviour::Construct() {
    ZombieAIBehaviour::Construct();
    if (const engine::SceneObject* bite = Owner()->Find("Abilities/Skill01")) {
        abi1 = bite->FindComponent<Enemy01::ViciousBiteAbilityBehaviour>();
    }
    if (const engine::SceneObject* straggle = Owner()->Find("Abilities/Skill02")) {
        abi2 = straggle->FindComponent<Enemy01::StraggleAbilityBehaviour>();
    }
    timeNextAbility = ABILITY_INTERVAL;
}

void Zombie01AIBehaviour::UpdateGeneric() {
    // ScanTargets sets this rest after finding the way to a target blocked, and the abilities wait
    // it out too.
    if (timeAIUpdate > 0.0f) {
        timeAIUpdate -= Delta();
        return;
    }
    ZombieBehaviour* body = zombie.Get();
    if (body == nullptr || !body->CanAct()) {
        return;
    }
    if (currentOrder && currentOrder->Is("attack")) {
        if (ActorBehaviour* target = currentOrder->Target()) {
            TryAbilityOn(*target);
        }
        return;
    }
    ScanTargets();
}

// The pick is drawn anew every frame; the countdown runs only on frames where the picked
// ability is ready and its target within reach.
void Zombie01AIBehaviour::TryAbilityOn(ActorBehaviour& target) {
    const float distance = ContactDistance(target);
    const int draw = OwnerWorld()->Rng().Range(0, 100);
    ActorAbilityBehaviour* picked = nullptr;
    // With draws of 0 to 99, 50 still picks the bite and 51 the straggle. A pick that cannot be
    // used is not swapped for the other.
    if (draw <= BITE_PICK_LIMIT) {
        picked = abi1.Get();
    } else {
        picked = abi2.Get();
    }
    if (picked == nullptr || distance > picked->castRange || picked->InCooldown()) {
        return;
    }
    timeNextAbility -= Delta();
    if (timeNextAbility > 0.0f) {
        return;
    }
    timeNextAbility = ABILITY_INTERVAL;
    zombie->CastAbility(picked, &target);
}

}  // namespace game
