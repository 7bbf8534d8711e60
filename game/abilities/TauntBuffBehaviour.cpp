/*
 * Scales down the damage its target takes while the buff runs. ApplyOn obtains the buff, sets its
 * time and share and calls Apply, which on a first application hooks the damage handler and shows
 * the effect. DeApply undoes both.
 */
#include "game/abilities/TauntBuffBehaviour.h"

#include <algorithm>

#include "engine/data/FieldList.h"
#include "game/core/ActorDamageEventData.h"

namespace game {

void TauntBuffBehaviour::DescribeFields(engine::FieldList<TauntBuffBehaviour>& f) {
    f.Inherit<ActorBuffBehaviour>()
        .Add("damageReduction", &TauntBuffBehaviour::damageReduction)
        .Check([](const TauntBuffBehaviour& taunt) {
            const bool share = taunt.damageReduction >= 0.0f && taunt.damageReduction <= 1.0f;
            return share ? "" : "damageReduction must be within 0..1";
        });
}

TauntBuffBehaviour* TauntBuffBehaviour::ApplyOn(ActorBehaviour* target, float damageReduction,
                                                float duration) {
    bool reapply = false;
    auto* buff = Acquire<TauntBuffBehaviour>(target, OBJECT_NAME, reapply);
    if (buff == nullptr) {
        return nullptr;
    }
    // Set before Apply, so that the base's Apply already runs with the new time.
    buff->duration = reapply ? buff->Prolonged(duration) : duration;
    buff->damageReduction = damageReduction;
    buff->Apply(reapply);
    return buff;
}

void TauntBuffBehaviour::Apply(bool reapply) {
    id = BUFF_ID;
    ActorBuffBehaviour::Apply(reapply);
    // A refresh keeps the hook it has. A second one would reduce each hit twice, taking 50 at a
    // share of 0.4 down to 18 instead of 30.
    if (reapply) {
        return;
    }
    HookTarget("DamageBeforeReduction",
               ActorBehaviour::Handler::Bind(this, &TauntBuffBehaviour::TakeDamageHandler));
    ShowEffect(SpecialEffectPool::PROFILE::BUFF_UP, "ref_chest");
}

void TauntBuffBehaviour::DeApply() {
    // When the removal is refused, the hook stays too, so hits go on being reduced.
    if (RefusesDeApply()) {
        return;
    }
    ActorBuffBehaviour::DeApply();
    UnhookTarget();
    ClearEffect();
}

// A reduction above the whole hit would turn the hit into healing.
void TauntBuffBehaviour::TakeDamageHandler(ActorEventData& eventData) {
    auto* damage = dynamic_cast<ActorDamageEventData*>(&eventData);
    if (damage == nullptr) {
        return;
    }
    // ApplyOn takes its share unchecked, so the limit is kept here: at 1.2 a hit of 50 would come
    // to -10 and is set to 0.
    damage->SetDamage(std::max(0.0f, damage->Damage() * (1.0f - damageReduction)));
}

}  // namespace game
