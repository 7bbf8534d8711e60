#pragma once

#include <cstdint>

#include "game/actor/UnitAttribute.h"
#include "game/core/GameConstants.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// A zombie's attribute record: the unit record plus its size, attack cadence and reach, its
// toxic power and the effects its attacks show. Pooled zombies keep their record, so the
// random speed variation is drawn once per record.
class ZombieAttribute : public UnitAttribute {
public:
    static constexpr float ATTACK_RATIO_SMALL = 1.25f;
    static constexpr float ATTACK_RATIO_MEDIUM = 1.5f;
    static constexpr float ATTACK_RATIO_LARGE = 1.75f;

    ZombieAttribute() = default;

    // Data fields: the unit record's, "zombieSize", "attackRatio" (replaced by Build for the
    // three sizes), "attackSpeed", "attackRange", "multiHits", "dataToxicPower",
    // "movementSpeedVariant", "attackEffect", "attackEffectAlt".
    static void DescribeFields(engine::FieldList<ZombieAttribute>& f);

    // Adds the speed variation once, calculates, aims the attacks at living enemies on the
    // ground and buildings, and sets the attack ratio from the size.
    void Build() override;
    void Calculate(bool rebuild) override;

    GameConstants::ZOMBIE_SIZE zombieSize = GameConstants::ZOMBIE_SIZE::SMALL;
    // Derived by Calculate; no rule reads it.
    float toxicPower = 0.0f;
    // Multiplier of attack power in the zombie's attack damage; set by Build from the size.
    float attackRatio = 0.0f;
    float attackSpeed = 0.0f;
    float attackRange = 0.0f;
    // A melee attack may hit several targets.
    bool multiHits = false;
    AttributeBonus dataToxicPower;
    // Upper bound of a random addition to the base speed, used up by the first Build.
    float movementSpeedVariant = 0.0f;
    // Effect profiles of the effect pool shown by the zombie's attacks (0: none).
    int32_t attackEffect = 0;
    int32_t attackEffectAlt = 0;

private:
    void ApplySpeedVariation();
    void ApplySizeRatio();
};

}  // namespace game
