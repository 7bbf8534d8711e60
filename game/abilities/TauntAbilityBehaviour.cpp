/*
 * Casting starts the cooldown, plays the sound and puts a TauntBuffBehaviour on the caster itself.
 * The buff, not the ability, then carries the reduction while it runs.
 */
#include "game/abilities/TauntAbilityBehaviour.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/FieldList.h"
#include "game/abilities/TauntBuffBehaviour.h"

namespace game::Hero {

void TauntAbilityBehaviour::DescribeFields(engine::FieldList<TauntAbilityBehaviour>& f) {
    using T = TauntAbilityBehaviour;
    f.Inherit<ActorAbilityBehaviour>()
        .Add("damageReduction", &T::damageReduction)
        .Check([](const T& t) {
            // Both bounds are allowed: 0 changes nothing and 1 removes the whole hit.
            const bool share = t.damageReduction >= 0.0f && t.damageReduction <= 1.0f;
            return share ? "" : "damageReduction must be within 0..1";
        });
}

void TauntAbilityBehaviour::Cast() {
    StartCooldown();
    PlaySound(soundFx.Get());
    TauntBuffBehaviour::ApplyOn(caster.Get(), damageReduction, duration);
}

}  // namespace game::Hero
