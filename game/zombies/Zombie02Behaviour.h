#pragma once

#include <string>
#include <vector>

#include "game/zombies/ZombieBehaviour.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The second zombie kind, big and heavy: three attacks of which the first ("attack1") is the
// ground crush, two walks and a run. Its blow skips the attack events (nothing can cancel or
// poison through it) and the crush cracks the ground under its fists. An attack that lands
// while it is stunned makes it flinch with "critical".
class Zombie02Behaviour : public ZombieBehaviour {
public:
    static constexpr const char* RUN_ANIMATION = "run";
    static constexpr const char* FLINCH_ANIMATION = "critical";

    Zombie02Behaviour();

    // Data fields: the zombie's and the four animation lists, as the first kind's.
    static void DescribeFields(engine::FieldList<Zombie02Behaviour>& f);

    using ZombieBehaviour::Attack;
    // Picks the swing (and whether it is the crush) once per swing.
    void Attack() override;
    using ZombieBehaviour::MoveToward;
    void MoveToward(const engine::Vec3& direction) override;
    void TakeDamageHandler(ActorEventData& eventData) override;
    // The strike: everyone in the melee box (or the first) takes the blow; the crush shows
    // its effect on the ground below the fists.
    void AttackLaunch() override;

    bool SlamSfx() const { return slamSfx; }

    std::vector<std::string> animsIdle;
    std::vector<std::string> animsAttack;
    std::vector<std::string> animsWalk;
    std::vector<std::string> animsDeath;

protected:
    void Construct() override;

    // The swing in progress is the ground crush.
    bool slamSfx = false;
};

}  // namespace game
