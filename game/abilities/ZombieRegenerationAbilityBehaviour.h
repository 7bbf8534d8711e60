#pragma once

#include "engine/object/Ref.h"
#include "game/abilities/ActorPassiveAbilityBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {
class UnitAttribute;
}  // namespace game

namespace game::Enemy01 {

// Passive: every regenerationInterval seconds the zombie heals regenerationAmount percent of
// its maximum health, but only when it misses at least that much (no partial heal).
class ZombieRegenerationAbilityBehaviour : public ActorPassiveAbilityBehaviour {
public:
    // Data fields: the ability's, "regenerationAmount" (percent) and "regenerationInterval"
    // (seconds, more than 0).
    static void DescribeFields(engine::FieldList<ZombieRegenerationAbilityBehaviour>& f);

    void Acquire() override;
    void Deacquire() override;

    float TimeInterval() const { return timeInterval; }

    float regenerationAmount = 0.0f;
    float regenerationInterval = 1.0f;

protected:
    void Tick() override;

    engine::Ref<UnitAttribute> attr;
    float timeInterval = 0.0f;
};

}  // namespace game::Enemy01
