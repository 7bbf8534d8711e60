#include "game/abilities/ZombieRegenerationAbilityBehaviour.h"

#include "engine/data/FieldList.h"
#include "engine/scene/World.h"
#include "game/actor/UnitAttribute.h"
#include "game/core/ActorDamageEventData.h"

namespace game::Enemy01 {

void ZombieRegenerationAbilityBehaviour::DescribeFields(
    engine::FieldList<ZombieRegenerationAbilityBehaviour>& f) {
    f.Inherit<ActorPassiveAbilityBehaviour>()
        .Add("regenerationAmount", &ZombieRegenerationAbilityBehaviour::regenerationAmount)
        .Add("regenerationInterval", &ZombieRegenerationAbilityBehaviour::regenerationInterval)
        .Check([](const ZombieRegenerationAbilityBehaviour& a) {
            // An interval of 0 would heal every frame.
            return a.regenerationInterval > 0.0f ? "" : "regenerationInterval must be more than 0";
        });
}

void ZombieRegenerationAbilityBehaviour::Acquire() {
    ActorPassiveAbilityBehaviour::Acquire();
    ActorBehaviour* owner = Caster();
    attr = owner != nullptr ? owner->GetAttribute<UnitAttribute>() : nullptr;
    transition = 1;
    timeInterval = regenerationInterval;
}

void ZombieRegenerationAbilityBehaviour::Deacquire() {
    transition = 0;
}

void ZombieRegenerationAbilityBehaviour::Tick() {
    ActorPassiveAbilityBehaviour::Tick();
    if (transition == 0) {
        return;
    }
    timeInterval -= OwnerWorld()->Time().Delta();
    if (timeInterval > 0.0f) {
        return;
    }
    timeInterval = regenerationInterval;
    ActorBehaviour* zombie = Caster();
    const UnitAttribute* record = attr.Get();
    if (zombie == nullptr || record == nullptr) {
        return;
    }
    const float amount = record->dataHitpoint.maxValue * regenerationAmount / 100.0f;
    if (record->dataHitpoint.maxValue - record->hitPoint >= amount) {
        auto heal = ActorDamageEventData::CreateAttack(zombie, zombie, amount);
        zombie->DispatchEvent("RestoreDamage", *heal);
    }
}

}  // namespace game::Enemy01
