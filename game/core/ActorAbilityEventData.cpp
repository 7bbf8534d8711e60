/*
 * Builds the record of an ability cast in one of three shapes: unaimed, on an actor or at a point.
 * The three factories share one constructor and pass an empty reference or a default vector for
 * whatever their shape lacks, while Make adds the Key and the shared ownership.
 */
#include "game/core/ActorAbilityEventData.h"

namespace game {

ActorAbilityEventData::ActorAbilityEventData(Key key, ActorRef caster, AbilityHandle ability,
                                             ActorRef target, engine::Vec3 targetPoint)
    : ActorEventData(key, std::move(caster), "CastAbility", EventValue()),
      ability_(std::move(ability)),
      target_(std::move(target)),
      targetPoint_(targetPoint) {}

std::shared_ptr<ActorAbilityEventData> ActorAbilityEventData::CreateInstant(ActorRef caster,
                                                                            AbilityHandle ability) {
    // No field marks the shape, so an instant cast holds the same target values as a point cast at
    // the origin.
    return Make<ActorAbilityEventData>(std::move(caster), std::move(ability), ActorRef(),
                                       engine::Vec3());
}

std::shared_ptr<ActorAbilityEventData> ActorAbilityEventData::CreateTarget(ActorRef caster,
                                                                           AbilityHandle ability,
                                                                           ActorRef target) {
    // The point stays at its default even though a target is set; a handler that needs the
    // position must ask the target.
    return Make<ActorAbilityEventData>(std::move(caster), std::move(ability), std::move(target),
                                       engine::Vec3());
}

std::shared_ptr<ActorAbilityEventData> ActorAbilityEventData::CreatePoint(
    ActorRef caster, AbilityHandle ability, engine::Vec3 targetPoint) {
    return Make<ActorAbilityEventData>(std::move(caster), std::move(ability), ActorRef(),
                                       targetPoint);
}

}  // namespace game
