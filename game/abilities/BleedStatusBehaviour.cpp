/*
 * Makes the carrier's own actions hurt it. ApplyOn gets the buff through Acquire, sets its time
 * and owner and calls Apply, which works out the damage and, the first time only, hooks the two
 * action events. Both handlers lead to Bleed, which shares cooldownBleed with Tick: Bleed sets it
 * after a hit and Tick runs it down.
 */
#include "game/abilities/BleedStatusBehaviour.h"

#include "engine/data/FieldList.h"
#include "game/actor/UnitBehaviour.h"
#include "game/core/ActorDamageEventData.h"

namespace game {

namespace {

constexpr int32_t DAMAGE_PER_LEVEL = 5;
constexpr int32_t BASE_DAMAGE = 50;

}  // namespace

void BleedStatusBehaviour::DescribeFields(engine::FieldList<BleedStatusBehaviour>& f) {
    f.Inherit<ActorBuffBehaviour>()
        .Add("damagePerAction", &BleedStatusBehaviour::damagePerAction)
        .Add("cooldownBleed", &BleedStatusBehaviour::cooldownBleed);
}

BleedStatusBehaviour* BleedStatusBehaviour::ApplyOn(ActorBehaviour* caster, ActorBehaviour* target,
                                                    float duration) {
    // A null target fails the cast as well, so it is turned away before IsBuilding is asked.
    if (dynamic_cast<UnitBehaviour*>(target) == nullptr || IsBuilding(target)) {
        return nullptr;
    }
    bool reapply = false;
    auto* buff = Acquire<BleedStatusBehaviour>(target, OBJECT_NAME, reapply);
    if (buff == nullptr) {
        return nullptr;
    }
    buff->duration = reapply ? buff->Prolonged(duration) : duration;
    buff->owner = caster;
    buff->Apply(reapply);
    return buff;
}

void BleedStatusBehaviour::Apply(bool reapply) {
    id = BUFF_ID;
    ActorBuffBehaviour::Apply(reapply);
    const auto* unit = dynamic_cast<const UnitBehaviour*>(target.Get());
    const int32_t unitLevel = unit != nullptr ? unit->Level() : 0;
    // A level 10 unit pays 10 x 5 + 50 = 100 per hit. The level is read at each apply, so one
    // gained later counts only from the next refresh.
    damagePerAction = static_cast<float>(unitLevel * DAMAGE_PER_LEVEL + BASE_DAMAGE);
    cooldownBleed = 0.0f;
    if (reapply) {
        return;
    }
    HookTarget("AttackLaunch",
               ActorBehaviour::Handler::Bind(this, &BleedStatusBehaviour::AttackLaunchHandler));
    HookTarget("CastAbility",
               ActorBehaviour::Handler::Bind(this, &BleedStatusBehaviour::CastAbilityHandler));
    ShowEffect(SpecialEffectPool::PROFILE::BUFF_DOWN, "ref_origin");
}

void BleedStatusBehaviour::DeApply() {
    // A refused end has to leave the hooks and the effect alone, or the buff would stay on without
    // bleeding.
    if (RefusesDeApply()) {
        return;
    }
    ActorBuffBehaviour::DeApply();
    UnhookTarget();
    ClearEffect();
}

void BleedStatusBehaviour::AttackLaunchHandler(ActorEventData& evt) {
    Bleed(evt);
}

void BleedStatusBehaviour::CastAbilityHandler(ActorEventData& evt) {
    Bleed(evt);
}

void BleedStatusBehaviour::Bleed(ActorEventData& evt) {
    ActorBehaviour* carrier = target.Get();
    if (cooldownBleed > 0.0f || carrier == nullptr) {
        return;
    }
    TakeEffect(SpecialEffectPool::PROFILE::RED_BLOOD, "ref_chest", 0);
    const auto hit = ActorDamageEventData::CreateSkillPeriodic(owner, carrier, damagePerAction);
    carrier->DispatchEvent("TakeDamage", *hit);
    if (!carrier->IsAlive()) {
        evt.Cancel();
    }
    cooldownBleed = BLEED_COOLDOWN;
}

void BleedStatusBehaviour::Tick() {
    ActorBuffBehaviour::Tick();
    // May run far below 0 while the unit is idle; Bleed only asks whether it is above 0.
    cooldownBleed -= OwnerWorld()->Time().Delta();
}

}  // namespace game
