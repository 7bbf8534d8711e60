/*
 * Roots a target for a time: ApplyOn sets the duration and Apply leaves the effect itself to the
 * buff base.
 */
#include "game/abilities/ImmobilizeStatusBehaviour.h"

#include "engine/data/FieldList.h"

namespace game {

void ImmobilizeStatusBehaviour::DescribeFields(engine::FieldList<ImmobilizeStatusBehaviour>& f) {
    f.Inherit<ActorBuffBehaviour>();
}

ImmobilizeStatusBehaviour* ImmobilizeStatusBehaviour::ApplyOn(ActorBehaviour* target,
                                                              float duration) {
    if (IsBuilding(target)) {
        return nullptr;
    }
    bool reapply = false;
    auto* buff = Acquire<ImmobilizeStatusBehaviour>(target, OBJECT_NAME, reapply);
    if (buff == nullptr) {
        return nullptr;
    }
    buff->duration = reapply ? buff->Prolonged(duration) : duration;
    buff->Apply(reapply);
    return buff;
}

void ImmobilizeStatusBehaviour::Apply(bool reapply) {
    id = BUFF_ID;
    // The base is told whether this is a refresh, because what the first apply raised is lowered
    // once at the end.
    ApplyOnce(reapply);
}

}  // namespace game
