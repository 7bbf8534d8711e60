#pragma once

#include "game/abilities/ActorAbilityBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game::Hero {

// The hero's taunt: for `duration` seconds every hit on him is reduced by a share before his
// armour applies (the taunt buff).
class TauntAbilityBehaviour : public ActorAbilityBehaviour {
public:
    TauntAbilityBehaviour() = default;

    // Data fields: the ability's and "damageReduction" (0 to 1).
    static void DescribeFields(engine::FieldList<TauntAbilityBehaviour>& f);

    void Cast() override;

    // Share of each hit taken away while the taunt lasts.
    float damageReduction = 0.0f;
};

}  // namespace game::Hero
