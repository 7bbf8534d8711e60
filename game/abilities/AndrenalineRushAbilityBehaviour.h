#pragma once

#include <cstdint>

#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/abilities/ActorBuffBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game::HeroBrak {

// The hero's adrenaline rush: for `duration` seconds his attack and armour rise (the rush
// buff) and he grows to 1.2 times his size; when the rush ends he shrinks back and pays with
// `durationDebuff` seconds of weaker attack and slower legs (the after-effect), applied on a
// later frame.
class AndrenalineRushAbilityBehaviour : public ActorAbilityBehaviour {
public:
    // Phases of `transition`.
    static constexpr uint8_t GROWING = 1;
    static constexpr uint8_t SHRINKING = 2;
    // Body scale of the rush and the change of scale per second.
    static constexpr float RUSH_SCALE = 1.2f;
    static constexpr float NORMAL_SCALE = 1.0f;
    static constexpr float SCALE_PER_SECOND = 0.4f;

    AndrenalineRushAbilityBehaviour() = default;

    // Data fields: the ability's, "buffPositiveAtk", "buffPositiveDef", "buffNegativeAtk",
    // "buffNegativeSpeed" (fractions: 0.3 is +30 %, -0.2 is -20 %) and "durationDebuff"
    // (seconds, not negative).
    static void DescribeFields(engine::FieldList<AndrenalineRushAbilityBehaviour>& f);

    void Cast() override;
    // The rush buff has ended: shrink, and the after-effect on a later frame (not for a dead
    // hero).
    void BuffPhase1ExpireHandler(ActorBuffBehaviour& buff);
    void ApplySideEffect();

    float buffPositiveAtk = 0.0f;
    float buffPositiveDef = 0.0f;
    float buffNegativeAtk = 0.0f;
    float buffNegativeSpeed = 0.0f;
    float durationDebuff = 0.0f;

protected:
    // The base countdowns, then the growing or shrinking.
    void Tick() override;

private:
    ActorBuffBehaviour::ExpireEvent::Handler ExpireHook();
};

}  // namespace game::HeroBrak
