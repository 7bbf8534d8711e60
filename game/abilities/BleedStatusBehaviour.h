#pragma once

#include <string_view>

#include "game/abilities/ActorBuffBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// Bleeding: the unit is hurt whenever it acts. Each attack or cast it starts costs it a
// periodic hit of Level x 5 + 50, at most once every two seconds; an attack or cast whose
// bleeding kills the unit does not happen. Units carrying it also take half healing (their
// own heal intakes read the id).
class BleedStatusBehaviour : public ActorBuffBehaviour {
public:
    static constexpr std::string_view BUFF_ID = "ST12";
    static constexpr const char* OBJECT_NAME = "StatusBleed";
    // Seconds between two bleeding hits.
    static constexpr float BLEED_COOLDOWN = 2.0f;

    BleedStatusBehaviour() = default;

    // Data fields: the buff base's, "damagePerAction" and "cooldownBleed".
    static void DescribeFields(engine::FieldList<BleedStatusBehaviour>& f);

    // The bleeding hits come from `caster`; a refresh keeps the longer time. Null for a wall,
    // for anything but a unit (only units act), or when the application was cancelled.
    static BleedStatusBehaviour* ApplyOn(ActorBehaviour* caster, ActorBehaviour* target,
                                         float duration);

    void Apply(bool reapply) override;
    void DeApply() override;
    // The target's "AttackLaunch" and "CastAbility": one bleeding hit unless one came less
    // than two seconds ago; cancels the action when the hit killed the unit.
    void AttackLaunchHandler(ActorEventData& evt);
    void CastAbilityHandler(ActorEventData& evt);

    float damagePerAction = 0.0f;
    // Seconds until the next bleeding hit may come; at or below 0 it may.
    float cooldownBleed = 0.0f;

protected:
    // The countdown, then the bleeding cool-down.
    void Tick() override;

private:
    void Bleed(ActorEventData& evt);
};

}  // namespace game
