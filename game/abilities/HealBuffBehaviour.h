#pragma once

#include <string_view>

#include "game/abilities/ActorBuffBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// Heal over time: a fixed amount of health every second, the first one second after it
// began, each with a small glow on the chest. A refresh takes the new amount and healer and
// keeps the longer time and the running second.
class HealBuffBehaviour : public ActorBuffBehaviour {
public:
    static constexpr std::string_view BUFF_ID = "BFHE";
    static constexpr const char* OBJECT_NAME = "BuffHeal";
    // Seconds between two heals.
    static constexpr float TICK_INTERVAL = 1.0f;

    HealBuffBehaviour() = default;

    // Data fields: the buff base's, "healPerSeconds" and "timeInterval".
    static void DescribeFields(engine::FieldList<HealBuffBehaviour>& f);

    // `heal` health every second from `caster`. Null for a wall, or when the application was
    // cancelled.
    static HealBuffBehaviour* ApplyOn(ActorBehaviour* caster, ActorBehaviour* target, float heal,
                                      float duration);

    // Ending is the buff base's.
    void Apply(bool reapply) override;

    // Health given by each heal.
    float healPerSeconds = 0.0f;
    // Seconds until the next heal.
    float timeInterval = 0.0f;

protected:
    // The countdown, then the heals that fell due within the buff's life.
    void Tick() override;

private:
    void HealOnce(ActorBehaviour& carrier);
};

}  // namespace game
