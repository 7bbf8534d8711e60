#pragma once

#include <cstdint>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/scene/World.h"

namespace game {

class ActorBehaviour;

// Every actor of one World that has been set up, in the order they were: the few enemies a
// crowd of zombies may strike can be looked at without walking the whole scene. Held weakly;
// entries of destroyed actors read empty and are dropped by Prune. Actors and attribute
// records note their going, so what was read from the roster's actors holds for as long as
// its version stands.
class ActorRoster final : public engine::WorldSystem {
public:
    static ActorRoster* Of(const engine::World& world);
    static ActorRoster& For(engine::World& world);

    void Add(ActorBehaviour* actor);
    // An actor or an attribute record is being destroyed.
    void NoteGone() { ++version_; }
    // Drops the entries of destroyed actors; the others keep their order.
    void Prune();
    const std::vector<engine::Ref<ActorBehaviour>>& Actors() const { return actors_; }
    // Moves whenever an actor joins, an actor or a record goes, or an entry is dropped: lists
    // taken from the roster stay complete and point at live actors while it stands still.
    uint64_t Version() const { return version_; }

    void OnFramePhase(engine::FramePhase) override {}

private:
    std::vector<engine::Ref<ActorBehaviour>> actors_;
    uint64_t version_ = 1;
};

}  // namespace game
