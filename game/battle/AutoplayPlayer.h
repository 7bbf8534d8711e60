#pragma once

#include <cstdint>

#include "game/core/BehaviourBase.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class ActorAbilityBehaviour;
class HeroBehaviour;
class ZombieBehaviour;

// A computer player for the headless battle. It plays only through what a person's input
// produces: the stick's walk and its release, the ability buttons' cast requests and the weapon
// step of the keyboard, so the battle runs through the same code as when a person plays.
//
// Its plan: keep the hero on the lane of the zombie nearest the wall, hold the shotgun when
// zombies crowd the wall and the pistol otherwise, heal below half health, and spend the skills
// and the grenade on crowds.
class AutoplayPlayer : public BehaviourBase {
public:
    static constexpr float LANE_TOLERANCE = 0.2f;
    static constexpr float CROWD_REACH = 4.0f;
    static constexpr float HEAL_BELOW = 0.5f;
    static constexpr int32_t PISTOL = 0;
    static constexpr int32_t SHOTGUN = 2;

    // Nothing authored.
    static void DescribeFields(engine::FieldList<AutoplayPlayer>& f);

protected:
    void Tick() override;

private:
    struct Look {
        ZombieBehaviour* nearest = nullptr;
        int32_t nearWall = 0;
        int32_t alive = 0;
    };
    Look LookAtField(const HeroBehaviour& hero) const;
    void Walk(const HeroBehaviour& hero, const Look& look);
    void ChooseWeapon(const HeroBehaviour& hero, const Look& look);
    void UseAbilities(HeroBehaviour& hero, const Look& look);
    // The ability button's request, as a tap (instant) or a drag onto the ground (area).
    void Press(const ActorAbilityBehaviour* ability, bool atPoint, float x, float y) const;
    static bool Usable(const ActorAbilityBehaviour* ability);

    bool walking_ = false;
    float walkAngle_ = 0.0f;
};

}  // namespace game
