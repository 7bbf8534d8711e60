#pragma once

#include "engine/object/Ref.h"
#include "game/zombies/ZombieAIBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

namespace Enemy02 {
class PowerThrowAbilityBehaviour;
}  // namespace Enemy02

// The second kind's brain: without an attack order it throws a rock at the first enemy within
// the throw's range whenever the throw is ready, after a second of having one in range — even
// while walking. Finds the throw on "Abilities/Skill01".
class Zombie02AIBehaviour : public ZombieAIBehaviour {
public:
    static constexpr float ABILITY_INTERVAL = 1.0f;

    Zombie02AIBehaviour() = default;

    // Data fields: the zombie AI's.
    static void DescribeFields(engine::FieldList<Zombie02AIBehaviour>& f);

    Enemy02::PowerThrowAbilityBehaviour* Throw() const { return abi1.Get(); }
    float TimeNextAbility() const { return timeNextAbility; }

    // True when a throw was cast this frame.
    bool ScanAbility1();

protected:
    void Construct() override;
    void UpdateGeneric() override;

    // Asked every frame whether it is ready.
    StampedRef<Enemy02::PowerThrowAbilityBehaviour> abi1;
    float timeNextAbility = ABILITY_INTERVAL;
};

}  // namespace game
