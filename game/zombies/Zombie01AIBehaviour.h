#pragma once

#include "engine/object/Ref.h"
#include "game/zombies/ZombieAIBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

namespace Enemy01 {
class StraggleAbilityBehaviour;
class ViciousBiteAbilityBehaviour;
}  // namespace Enemy01

// The first kind's brain: while it holds an attack order it bites (51 in 100) or grabs and
// claws (49 in 100) its target whenever the picked ability is ready and in range, at most
// once a second. Finds the bite on "Abilities/Skill01" and the straggle on
// "Abilities/Skill02".
class Zombie01AIBehaviour : public ZombieAIBehaviour {
public:
    // Draws of 0..99 at or below this pick the bite.
    static constexpr int BITE_PICK_LIMIT = 50;
    static constexpr float ABILITY_INTERVAL = 1.0f;

    Zombie01AIBehaviour() = default;

    // Data fields: the zombie AI's.
    static void DescribeFields(engine::FieldList<Zombie01AIBehaviour>& f);

    Enemy01::ViciousBiteAbilityBehaviour* Bite() const { return abi1.Get(); }
    Enemy01::StraggleAbilityBehaviour* Straggle() const { return abi2.Get(); }
    float TimeNextAbility() const { return timeNextAbility; }

protected:
    void Construct() override;
    void UpdateGeneric() override;

    engine::Ref<Enemy01::ViciousBiteAbilityBehaviour> abi1;
    engine::Ref<Enemy01::StraggleAbilityBehaviour> abi2;
    float timeNextAbility = ABILITY_INTERVAL;

private:
    void TryAbilityOn(ActorBehaviour& target);
};

}  // namespace game
