#pragma once

#include <string>
#include <vector>

#include "game/zombies/ZombieBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The first zombie kind: two idles, two attacks, five walks and three deaths drawn at random,
// a run while it chases, a second shirt ("Skin2") for half of them, and a flinch ("hit", or
// "critical" for a critical blow) when an attack lands while it is stunned.
class Zombie01Behaviour : public ZombieBehaviour {
public:
    static constexpr const char* SECOND_SKIN = "Skin2";
    static constexpr const char* RUN_ANIMATION = "run";

    Zombie01Behaviour();

    // Data fields: the zombie's, and the four animation lists "animsIdle", "animsAttack",
    // "animsWalk", "animsDeath" (the constructor's names unless a template replaces them).
    static void DescribeFields(engine::FieldList<Zombie01Behaviour>& f);

    void DispatchReady() override;
    void Idle() override;
    using ZombieBehaviour::Attack;
    // A new attack is picked once per swing: a call while a swing runs changes nothing.
    void Attack() override;
    using ZombieBehaviour::MoveToward;
    void MoveToward(const engine::Vec3& direction) override;
    void TakeDamageHandler(ActorEventData& eventData) override;

    std::vector<std::string> animsIdle;
    std::vector<std::string> animsAttack;
    std::vector<std::string> animsWalk;
    std::vector<std::string> animsDeath;

protected:
    void Construct() override;
};

}  // namespace game
