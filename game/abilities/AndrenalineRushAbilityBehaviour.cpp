/*
 * Runs the rush from cast to after-effect, with transition as the state shared between the steps.
 * Cast applies the rush buff, listens for its expiry and starts the growth. The expiry handler
 * switches to shrinking and schedules the after-effect, while Tick moves the body scale a little
 * each frame and returns transition to 0 once the target scale is reached.
 */
#include "game/abilities/AndrenalineRushAbilityBehaviour.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/data/FieldList.h"
#include "engine/scene/World.h"
#include "game/abilities/AndrenalineRushBuffBehaviour.h"
#include "game/abilities/AndrenalineRushDeBuffBehaviour.h"
#include "game/actor/ActorBehaviour.h"

namespace game::HeroBrak {

void AndrenalineRushAbilityBehaviour::DescribeFields(
    engine::FieldList<AndrenalineRushAbilityBehaviour>& f) {
    using A = AndrenalineRushAbilityBehaviour;
    f.Inherit<ActorAbilityBehaviour>()
        .Add("buffPositiveAtk", &A::buffPositiveAtk)
        .Add("buffPositiveDef", &A::buffPositiveDef)
        .Add("buffNegativeAtk", &A::buffNegativeAtk)
        .Add("buffNegativeSpeed", &A::buffNegativeSpeed)
        .Add("durationDebuff", &A::durationDebuff)
        .Check([](const A& a) {
            // Zero is accepted and, as with other buffs, means no countdown.
            return a.durationDebuff >= 0.0f ? "" : "durationDebuff must not be negative";
        });
}

ActorBuffBehaviour::ExpireEvent::Handler AndrenalineRushAbilityBehaviour::ExpireHook() {
    return ActorBuffBehaviour::ExpireEvent::Handler::Bind(
        this, &AndrenalineRushAbilityBehaviour::BuffPhase1ExpireHandler);
}

void AndrenalineRushAbilityBehaviour::Cast() {
    StartCooldown();
    ActorBehaviour* hero = caster.Get();
    if (auto* rush = AndrenalineRushBuffBehaviour::ApplyOn(hero, duration, buffPositiveAtk,
                                                           buffPositiveDef)) {
        // A refreshed rush is the same buff: it is heard once.
        rush->OnExpireHandler.RemoveListener(ExpireHook());
        rush->OnExpireHandler.AddListener(ExpireHook());
    }
    PlaySound(soundFx.Get());
    transition = GROWING;
}

void AndrenalineRushAbilityBehaviour::BuffPhase1ExpireHandler(ActorBuffBehaviour&) {
    // Set ahead of the check below, so shrinking is requested for a dead hero too; only the
    // after-effect is withheld.
    transition = SHRINKING;
    ActorBehaviour* hero = caster.Get();
    if (hero == nullptr || !hero->IsAlive()) {
        return;
    }
    // The ended rush leaves the hero with this frame's end, not two frames later.
    if (auto* ended = hero->GetBuff<AndrenalineRushBuffBehaviour>()) {
        OwnerWorld()->Destroy(ended->Owner());
    }
    OwnerWorld()->CallLater(this, "ApplySideEffect", 0.0f, [this] { ApplySideEffect(); });
}

void AndrenalineRushAbilityBehaviour::ApplySideEffect() {
    // The caster is looked up again because this runs later; if it is null by then, Acquire
    // returns null and nothing is applied.
    AndrenalineRushDeBuffBehaviour::ApplyOn(caster.Get(), durationDebuff, buffNegativeAtk,
                                            buffNegativeSpeed);
}

void AndrenalineRushAbilityBehaviour::Tick() {
    ActorAbilityBehaviour::Tick();
    ActorBehaviour* hero = caster.Get();
    if (hero == nullptr || transition == 0) {
        return;
    }
    // At 0.4 per second the 0.2 between the two scales takes half a second; a frame of 0.05 s
    // moves it by 0.02.
    const float step = SCALE_PER_SECOND * OwnerWorld()->Time().Delta();
    if (transition == GROWING) {
        // Growth starts from the current scale, so a cast in mid-shrink at 1.1 climbs from there.
        // The min gives exactly RUSH_SCALE on the last step, which the equality test below relies
        // on.
        hero->SetBodyScale(std::min(hero->BodyScale() + step, RUSH_SCALE));
        if (hero->BodyScale() == RUSH_SCALE) {
            transition = 0;
        }
    } else if (transition == SHRINKING) {
        hero->SetBodyScale(std::max(hero->BodyScale() - step, NORMAL_SCALE));
        if (hero->BodyScale() == NORMAL_SCALE) {
            transition = 0;
        }
    }
}

}  // namespace game::HeroBrak
