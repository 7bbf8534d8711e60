#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/object/Ref.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/TargetCategory.h"
#include "game/control/AbilityControlPaneBehaviour.h"
#include "game/control/QuickControlBehaviour.h"
#include "game/core/BehaviourBase.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class ActorAbilityBehaviour;
class ActorEventData;
class BuildingBehaviour;
class HeroAttribute;
class HeroBehaviour;
class WeaponReloadAbilityBehaviour;

// Turns the player's input into the hero's orders and runs what the hero does by himself. The
// stick's "Move" and "Stop" walk him, "Jump" takes him over the wall he stands by; the ability
// buttons' requests cast his abilities. Every frame he fires at the first enemy in his weapon's
// reach to the right (the player never aims), the wall beside him offers its repair and, half
// a second after he reached it, the jump; and he is told whether enemies crowd him.
//
// Inert until the hero is ready; it switches itself off when he dies. An ability without a
// charge left is never cast, whatever the request.
class PlayerManager : public BehaviourBase {
public:
    static const TargetCategory WALL_TARGET;
    // Seconds from reaching a wall until the jump button is usable.
    static constexpr float JUMP_DELAY = 0.5f;
    // How far beyond half his width the hero may stand from a wall and still be beside it.
    static constexpr float WALL_REACH_FACTOR = 1.25f;

    PlayerManager();
    ~PlayerManager() override;

    // Data fields: "hero" (the controlled hero).
    static void DescribeFields(engine::FieldList<PlayerManager>& f);

    void ActorReadyHandler(ActorEventData& evt);
    void ControlEventHandler(QuickControlBehaviour::ControlEvent evt);
    void AbilityCastEventHandler(const AbilityControlPaneBehaviour::AbilityControlEventData& data);

    // Steps the hero's weapons on (negative: back), when he can act.
    void SwitchWeapon(int32_t step);

    BuildingBehaviour* NearbyWall() const;
    float TimeEnableJump() const { return timeEnableJump; }
    bool MoveWithAnalog() const { return moveWithAnalog; }

    engine::Ref<HeroBehaviour> hero;
    engine::Ref<HeroAttribute> heroAtr;
    ActorHelpers::ActorList listHits;
    engine::Ref<BuildingBehaviour> nearbyWall;
    float timeEnableJump = 0.0f;
    engine::Ref<WeaponReloadAbilityBehaviour> abiReload;
    engine::Ref<ActorAbilityBehaviour> abiJump;
    engine::Ref<ActorAbilityBehaviour> abiHeal;
    engine::Ref<ActorAbilityBehaviour> abiGrenade;
    std::array<engine::Ref<ActorAbilityBehaviour>, 3> abiMains;
    bool moveWithAnalog = false;

protected:
    void Construct() override;
    void Destruct() override;
    void Tick() override;

private:
    // Runs once: the hero's record and abilities, and his first order.
    void TakeHero();
    void AutoAttack(HeroBehaviour& h);
    void SearchWall(HeroBehaviour& h);
    BuildingBehaviour* WallBeside(HeroBehaviour& h);
    // Whether some building's footprint comes within `reach` of the point: the scans for the
    // wall beside him can only find one then.
    bool AnyBuildingWithin(engine::Vec2 point, float reach);
    void ReachWall(BuildingBehaviour* wall, HeroBehaviour& h);
    void LeaveWall();
    void CountDownJump();
    void CrowdTest(HeroBehaviour& h);
    void CastAreaRequest(HeroBehaviour& h,
                         const AbilityControlPaneBehaviour::AbilityControlEventData& data);
    void CastInstantRequest(HeroBehaviour& h, const std::string& id);
    ActorAbilityBehaviour* SkillWithId(const std::string& id) const;
    void ToggleJumpButton(bool flag) const;

    // Not cooling down and a charge left (or no charges at all).
    static bool IsReady(const ActorAbilityBehaviour* ability);
    static bool HasId(const ActorAbilityBehaviour* ability, const std::string& id);

    engine::Ref<QuickControlBehaviour> stick_;
    engine::Ref<AbilityControlPaneBehaviour> pane_;
    engine::Ref<HeroBehaviour> listenedHero_;
    // Every building of the world's actor roster, as of the roster's version noted.
    std::vector<engine::Ref<BuildingBehaviour>> buildings_;
    uint64_t buildingsVersion_ = 0;
};

}  // namespace game
