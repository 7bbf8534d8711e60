#pragma once

#include <string_view>

#include "engine/object/Ref.h"
#include "game/abilities/ActorBuffBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class UnitAttribute;

// The hero's adrenaline rush: percentage bonuses to attack and armour while it lasts, with an
// aura on his chest. What it added to the unit's record is what it takes off at the end,
// whatever refreshes came in between.
class AndrenalineRushBuffBehaviour : public ActorBuffBehaviour {
public:
    static constexpr std::string_view BUFF_ID = "BF05";
    static constexpr const char* OBJECT_NAME = "BuffAndrenalineRush";

    AndrenalineRushBuffBehaviour() = default;

    // Data fields: the buff base's, "bonusAtk" and "bonusDef".
    static void DescribeFields(engine::FieldList<AndrenalineRushBuffBehaviour>& f);

    // A refresh keeps the longer time and swaps the bonuses on the record for the new ones.
    // Null only when the application was cancelled.
    static AndrenalineRushBuffBehaviour* ApplyOn(ActorBehaviour* target, float duration,
                                                 float bonusAtk, float bonusDef);

    void Apply(bool reapply) override;
    void DeApply() override;

    // Fractions added to the attack and armour percentage bonuses: 0.3 is +30 %.
    float bonusAtk = 0.0f;
    float bonusDef = 0.0f;
    // The target's record, where the bonuses go.
    engine::Ref<UnitAttribute> attr;

private:
    // Puts the bonuses on the record as they are now; all zero takes them off.
    void SetBonuses(float attack, float armor);

    // What the buff has added to the record.
    float addedAtk_ = 0.0f;
    float addedDef_ = 0.0f;
};

}  // namespace game
