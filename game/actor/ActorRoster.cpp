/*
 * Keeps the actors of a World in the order they were added and moves a version counter when that
 * list changes. Add does not look for an actor already listed.
 */
#include "game/actor/ActorRoster.h"

#include <algorithm>
#include <memory>

#include "game/actor/ActorBehaviour.h"

namespace game {

ActorRoster* ActorRoster::Of(const engine::World& world) {
    return world.FindSystem<ActorRoster>();
}

ActorRoster& ActorRoster::For(engine::World& world) {
    if (ActorRoster* existing = Of(world)) {
        return *existing;
    }
    return static_cast<ActorRoster&>(*world.AdoptSystem(std::make_unique<ActorRoster>()));
}

void ActorRoster::Add(ActorBehaviour* actor) {
    if (actor != nullptr) {
        actors_.emplace_back(actor);
        ++version_;
    }
}

void ActorRoster::Prune() {
    const auto kept = std::remove_if(actors_.begin(), actors_.end(),
                                     [](const engine::Ref<ActorBehaviour>& a) { return !a; });
    // A pass that drops nothing leaves the version alone, so lists taken earlier stay usable.
    if (kept != actors_.end()) {
        actors_.erase(kept, actors_.end());
        ++version_;
    }
}

}  // namespace game
