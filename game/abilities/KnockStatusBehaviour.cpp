/*
 * Puts a knock-down on a unit through the buff base's stacking helpers, with its time taken from
 * the level or given outright.
 */
#include "game/abilities/KnockStatusBehaviour.h"

#include "engine/data/FieldList.h"

namespace game {

void KnockStatusBehaviour::DescribeFields(engine::FieldList<KnockStatusBehaviour>& f) {
    f.Inherit<ActorBuffBehaviour>();
}

KnockStatusBehaviour* KnockStatusBehaviour::ApplyOn(ActorBehaviour* target, uint8_t level) {
    return ApplyStacking<KnockStatusBehaviour>(target, level);
}

KnockStatusBehaviour* KnockStatusBehaviour::ApplyOn(ActorBehaviour* target, uint8_t level,
                                                    float duration) {
    return ApplyStackingFor<KnockStatusBehaviour>(target, level, duration);
}

void KnockStatusBehaviour::Apply(bool reapply) {
    // The id is set on every apply, before the base's once-only work.
    id = BUFF_ID;
    ApplyOnce(reapply);
}

}  // namespace game
