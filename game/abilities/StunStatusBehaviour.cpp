/*
 * Runs the stun on top of the shared buff base: both ApplyOn overloads leave stacking and timing
 * to its helpers, while Apply and DeApply add and clear the overhead effect.
 */
#include "game/abilities/StunStatusBehaviour.h"

#include "engine/data/FieldList.h"

namespace game {

void StunStatusBehaviour::DescribeFields(engine::FieldList<StunStatusBehaviour>& f) {
    f.Inherit<ActorBuffBehaviour>();
}

StunStatusBehaviour* StunStatusBehaviour::ApplyOn(ActorBehaviour* target, uint8_t level) {
    return ApplyStacking<StunStatusBehaviour>(target, level);
}

StunStatusBehaviour* StunStatusBehaviour::ApplyOn(ActorBehaviour* target, uint8_t level,
                                                  float duration) {
    return ApplyStackingFor<StunStatusBehaviour>(target, level, duration);
}

void StunStatusBehaviour::Apply(bool reapply) {
    id = BUFF_ID;
    ApplyOnce(reapply);
    // The first application already shows the effect, so a reapply does not request another.
    if (!reapply) {
        ShowEffect(SpecialEffectPool::PROFILE::STUN, "ref_overhead");
    }
}

void StunStatusBehaviour::DeApply() {
    // A refused removal leaves the effect in place with the buff.
    if (RefusesDeApply()) {
        return;
    }
    ActorBuffBehaviour::DeApply();
    ClearEffect();
}

}  // namespace game
