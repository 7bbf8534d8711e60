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

// The after-effect of the adrenaline rush: percentage changes to attack and movement speed
// (negative ones make the hero weaker and slower) while it lasts, with a downward glow on his
// chest. What it added to the unit's record is what it takes off at the end, whatever
// refreshes came in between.
class AndrenalineRushDeBuffBehaviour : public ActorBuffBehaviour {
public:
    static constexpr std::string_view BUFF_ID = "BF06";
    static constexpr const char* OBJECT_NAME = "BuffAndrenalineRushNegative";

    AndrenalineRushDeBuffBehaviour() = default;

    // Data fields: the buff base's, "bonusAtk" and "bonusSpeed".
    static void DescribeFields(engine::FieldList<AndrenalineRushDeBuffBehaviour>& f);

    // A refresh keeps the longer time and swaps the bonuses on the record for the new ones.
    // Null only when the application was cancelled.
    static AndrenalineRushDeBuffBehaviour* ApplyOn(ActorBehaviour* target, float duration,
                                                   float bonusAtk, float bonusSpeed);

    void Apply(bool reapply) override;
    void DeApply() override;

    // Fractions added to the attack and movement speed percentage bonuses: -0.3 is -30 %.
    float bonusAtk = 0.0f;
    float bonusSpeed = 0.0f;
    // The target's record, where the bonuses go.
    engine::Ref<UnitAttribute> attr;

private:
    // Puts the bonuses on the record as they are now; all zero takes them off.
    void SetBonuses(float attack, float speed);

    // What the buff has added to the record.
    float addedAtk_ = 0.0f;
    float addedSpeed_ = 0.0f;
};

}  // namespace game
