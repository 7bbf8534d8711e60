/*
 * Takes the actor record's data fields and adds none of its own.
 */
#include "game/actor/ProjectileAttribute.h"

#include "engine/data/FieldList.h"

namespace game {

void ProjectileAttribute::DescribeFields(engine::FieldList<ProjectileAttribute>& f) {
    f.Inherit<ActorAttribute>();
}

}  // namespace game
