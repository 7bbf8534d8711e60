#pragma once

#include "game/abilities/ActorAbilityBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The hero's reload: an instant ability whose cooldown is the reload time of the weapon in
// hand. Casting it starts the cooldown and plays its sound; the hero re-arms it with each
// weapon he wields and fills the magazine when the cooldown ends.
class WeaponReloadAbilityBehaviour : public ActorAbilityBehaviour {
public:
    WeaponReloadAbilityBehaviour() = default;

    // Data fields: the ability's.
    static void DescribeFields(engine::FieldList<WeaponReloadAbilityBehaviour>& f);

    void Cast() override;
};

}  // namespace game
