#pragma once

#include <string_view>

#include "game/abilities/ActorBuffBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The hero's taunt: every hit on him is reduced by a share before his armour applies, while a
// looping glow shows on his chest.
class TauntBuffBehaviour : public ActorBuffBehaviour {
public:
    static constexpr std::string_view BUFF_ID = "BF00";
    static constexpr const char* OBJECT_NAME = "BuffTaunt";

    TauntBuffBehaviour() = default;

    // Data fields: the buff base's and "damageReduction" (0 to 1).
    static void DescribeFields(engine::FieldList<TauntBuffBehaviour>& f);

    // A refresh takes the new reduction and keeps the longer time. Null only when the
    // application was cancelled.
    static TauntBuffBehaviour* ApplyOn(ActorBehaviour* target, float damageReduction,
                                       float duration);

    void Apply(bool reapply) override;
    void DeApply() override;
    // The target's "DamageBeforeReduction": the damage less its share, never below 0.
    virtual void TakeDamageHandler(ActorEventData& eventData);

    // Share of each hit taken away: 0.4 turns 50 into 30.
    float damageReduction = 0.0f;
};

}  // namespace game
