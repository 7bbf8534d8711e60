#include "game/actor/ActorAttribute.h"

#include "engine/data/FieldList.h"

namespace game {

void ActorAttribute::DescribeFields(engine::FieldList<ActorAttribute>& f) {
    f.Add("ownerId", &ActorAttribute::ownerId).Add("persistent", &ActorAttribute::persistent);
}

}  // namespace game
