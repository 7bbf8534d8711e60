#pragma once

#include "game/abilities/ActorAbilityBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game::HeroBrak {

// The hero's earth slam: his fists crack the ground around him, hurting every living enemy
// in a box of areaOfEffect x areaOfEffect / 2 centred on him and stunning the survivors for
// `duration` seconds.
class EarthSlamAbilityBehaviour : public ActorAbilityBehaviour {
public:
    // The stun level of the slam.
    static constexpr uint8_t STUN_LEVEL = 1;

    EarthSlamAbilityBehaviour() = default;

    // Data fields: the ability's, "explosionDamage" and "damagePerLevel" (neither negative).
    static void DescribeFields(engine::FieldList<EarthSlamAbilityBehaviour>& f);

    using ActorAbilityBehaviour::Construct;
    // Aims at living enemies on the ground.
    void Construct(ActorBehaviour* owner) override;
    void Cast() override;

    // Damage at level 0, and what each level of the hero adds.
    float explosionDamage = 0.0f;
    float damagePerLevel = 0.0f;
};

}  // namespace game::HeroBrak
