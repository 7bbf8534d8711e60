#include "game/battle/AutoplayPlayer.h"

#include <cmath>
#include <numbers>

#include "engine/data/FieldList.h"
#include "engine/scene/World.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/actor/UnitAttribute.h"
#include "game/battle/GameplayBehaviour.h"
#include "game/control/AbilityControlPaneBehaviour.h"
#include "game/control/PlayerManager.h"
#include "game/control/QuickControlBehaviour.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/zombies/ZombieBehaviour.h"

namespace game {

namespace {

constexpr float kUp = std::numbers::pi_v<float> / 2.0f;
constexpr int32_t kSlamCrowd = 3;
constexpr int32_t kRushCrowd = 4;

ActorAbilityBehaviour* AbilityAt(const HeroBehaviour& hero, const char* path) {
    engine::SceneObject* node = hero.Owner()->Find(path);
    return node != nullptr ? node->FindComponent<ActorAbilityBehaviour>() : nullptr;
}

}  // namespace

void AutoplayPlayer::DescribeFields(engine::FieldList<AutoplayPlayer>&) {}

void AutoplayPlayer::Tick() {
    GameplayBehaviour* battle = GameplayBehaviour::Instance();
    HeroBehaviour* hero = battle != nullptr ? battle->PlayerHero() : nullptr;
    if (hero == nullptr || !hero->Ready() || !hero->IsAlive() || !battle->GameReady()) {
        return;
    }
    const Look look = LookAtField(*hero);
    Walk(*hero, look);
    ChooseWeapon(*hero, look);
    UseAbilities(*hero, look);
}

AutoplayPlayer::Look AutoplayPlayer::LookAtField(const HeroBehaviour& hero) const {
    Look look;
    const engine::SceneObject* enemies = GameplayBehaviour::Instance()->Enemies();
    const float heroX = hero.Owner()->WorldPosition().x;
    for (size_t i = 0; enemies != nullptr && i < enemies->ChildCount(); ++i) {
        auto* zombie = enemies->Child(i)->FindComponent<ZombieBehaviour>();
        if (zombie == nullptr || !zombie->Ready() || !zombie->IsAlive()) {
            continue;
        }
        ++look.alive;
        const float x = zombie->Owner()->WorldPosition().x;
        if (x - heroX < CROWD_REACH) {
            ++look.nearWall;
        }
        if (look.nearest == nullptr || x < look.nearest->Owner()->WorldPosition().x) {
            look.nearest = zombie;
        }
    }
    return look;
}

// The stick held straight up or down until the hero stands on the nearest zombie's lane.
void AutoplayPlayer::Walk(const HeroBehaviour& hero, const Look& look) {
    QuickControlBehaviour* stick = QuickControlBehaviour::Instance();
    if (stick == nullptr) {
        return;
    }
    const float dy = look.nearest != nullptr ? look.nearest->Owner()->WorldPosition().y -
                                                   hero.Owner()->WorldPosition().y
                                             : 0.0f;
    if (std::fabs(dy) > LANE_TOLERANCE) {
        const float angle = dy > 0.0f ? kUp : -kUp;
        if (!walking_ || angle != walkAngle_) {
            stick->PushStick(angle, 1.0f);
            walking_ = true;
            walkAngle_ = angle;
        }
    } else if (walking_) {
        stick->LetGo();
        walking_ = false;
    }
}

void AutoplayPlayer::ChooseWeapon(const HeroBehaviour& hero, const Look& look) {
    const int32_t wanted = look.nearWall >= 2 ? SHOTGUN : PISTOL;
    const int32_t current = hero.NextWeaponIndex();
    if (wanted == current || hero.IsAttacking()) {
        return;
    }
    if (engine::SceneObject* player = OwnerWorld()->Find("Gameplay/Player1")) {
        if (auto* manager = player->FindComponent<PlayerManager>()) {
            manager->SwitchWeapon(wanted - current);
        }
    }
}

void AutoplayPlayer::UseAbilities(HeroBehaviour& hero, const Look& look) {
    const UnitAttribute* record = hero.GetAttribute<UnitAttribute>();
    if (record != nullptr && record->hitPoint < record->dataHitpoint.maxValue * HEAL_BELOW) {
        Press(AbilityAt(hero, "Abilities/ItemHeal"), false, 0.0f, 0.0f);
    }
    if (look.nearest == nullptr) {
        return;
    }
    const engine::Vec3 at = look.nearest->Owner()->WorldPosition();
    if (look.nearWall >= kSlamCrowd) {
        Press(AbilityAt(hero, "Abilities/Skill03"), true, at.x, at.y);
        Press(AbilityAt(hero, "Abilities/ItemGrenade"), true, at.x, at.y);
        Press(AbilityAt(hero, "Abilities/Skill01"), false, 0.0f, 0.0f);
    }
    if (look.nearWall >= kRushCrowd) {
        Press(AbilityAt(hero, "Abilities/Skill02"), false, 0.0f, 0.0f);
    }
}

bool AutoplayPlayer::Usable(const ActorAbilityBehaviour* ability) {
    return ability != nullptr && !ability->InCooldown() && ability->CanBeUsed();
}

void AutoplayPlayer::Press(const ActorAbilityBehaviour* ability, bool atPoint, float x,
                           float y) const {
    AbilityControlPaneBehaviour* pane = AbilityControlPaneBehaviour::Instance();
    if (pane == nullptr || !Usable(ability)) {
        return;
    }
    AbilityControlPaneBehaviour::AbilityControlEventData request;
    request.abilityId = ability->abilityId;
    request.type = atPoint ? GameConstants::ABILITY_CAST_TYPE::AREA
                           : GameConstants::ABILITY_CAST_TYPE::INSTANT;
    request.targetLocation = {x, y, 0.0f};
    pane->Disptach(request);
}

}  // namespace game
