/*
 * Lists the data fields of the ownership record and, when the record is destroyed, notifies the
 * roster of its World; without a World or roster nothing happens.
 */
#include "game/actor/ActorAttribute.h"

#include "engine/data/FieldList.h"
#include "engine/scene/World.h"
#include "game/actor/ActorRoster.h"

namespace game {

void ActorAttribute::DescribeFields(engine::FieldList<ActorAttribute>& f) {
    f.Add("ownerId", &ActorAttribute::ownerId).Add("persistent", &ActorAttribute::persistent);
}

void ActorAttribute::OnDestroyed() {
    const engine::World* world = OwnerWorld();
    if (ActorRoster* roster = world != nullptr ? ActorRoster::Of(*world) : nullptr) {
        roster->NoteGone();
    }
}

}  // namespace game
