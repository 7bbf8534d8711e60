#pragma once

#include <string_view>

#include "game/abilities/ActorBuffBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// Poison: a periodic hit of 5 % of the unit's maximum health every second, the first one
// second after it took hold, for as long as it lasts. A refresh keeps the longer time and the
// running second; the hits come from whoever poisoned last.
class PoisonStatusBehaviour : public ActorBuffBehaviour {
public:
    static constexpr std::string_view BUFF_ID = "ST13";
    static constexpr const char* OBJECT_NAME = "StatusPoison";
    static constexpr float HEALTH_SHARE_PER_TICK = 0.05f;
    // Seconds between two hits.
    static constexpr float TICK_INTERVAL = 1.0f;

    PoisonStatusBehaviour() = default;

    // Data fields: the buff base's, "damagePerSeconds" and "timeInterval".
    static void DescribeFields(engine::FieldList<PoisonStatusBehaviour>& f);

    // Null for a wall, or when the application was cancelled.
    static PoisonStatusBehaviour* ApplyOn(ActorBehaviour* caster, ActorBehaviour* target,
                                          float duration);

    void Apply(bool reapply) override;
    void DeApply() override;

    // The hit of each second, from the target's maximum health at the last apply.
    float damagePerSeconds = 0.0f;
    // Seconds until the next hit.
    float timeInterval = 0.0f;

protected:
    // The countdown, then the hits that fell due within the poison's life.
    void Tick() override;
};

}  // namespace game
