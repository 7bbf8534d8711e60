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
#include "game/defenders/BuildingBehaviour.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/zombies/ZombieBehaviour.h"

namespace game {

namespace {

constexpr float kUp = std::numbers::pi_v<float> / 2.0f;
constexpr int32_t kSlamCrowd = 2;
constexpr int32_t kGrenadeCrowd = 3;
constexpr int32_t kRushCrowd = 4;

ActorAbilityBehaviour* AbilityAt(const HeroBehaviour& hero, const char* path) {
    engine::SceneObject* node = hero.Owner()->Find(path);
    return node != nullptr ? node->FindComponent<ActorAbilityBehaviour>() : nullptr;
}

}  // namespace

void AutoplayPlayer::DescribeFields(engine::FieldList<AutoplayPlayer>&) {}

AutoplayPlayer::AutoplayPlayer() : roster_(FIELD_RESERVE) {
    field_.reserve(FIELD_RESERVE);
}

void AutoplayPlayer::Tick() {
    GameplayBehaviour* battle = GameplayBehaviour::Instance();
    HeroBehaviour* hero = battle != nullptr ? battle->PlayerHero() : nullptr;
    if (hero == nullptr || !hero->Ready() || !hero->IsAlive() || !battle->GameReady()) {
        return;
    }
    SurveyField();
    const Look look = LookAtField(*hero);
    Walk(*hero, look);
    ChooseWeapon(*hero, look);
    if (useAbilities_) {
        UseAbilities(*hero, look);
    }
    Repair(*hero);
}

void AutoplayPlayer::SurveyField() {
    field_.clear();
    const engine::SceneObject* enemies = GameplayBehaviour::Instance()->Enemies();
    if (enemies == nullptr) {
        return;
    }
    const std::vector<ZombieBehaviour*>& zombies =
        roster_.Of(*enemies, OwnerWorld()->StructureStamp());
    for (size_t i = 0; i < zombies.size(); ++i) {
        if (i + SURVEY_AHEAD < zombies.size()) {
            FetchAhead(*zombies[i + SURVEY_AHEAD]);
        }
        ZombieBehaviour* zombie = zombies[i];
        field_.push_back(
            {zombie, zombie->Owner()->WorldPosition(), zombie->Ready(), zombie->IsAlive()});
    }
}

// A crowd of thousands lies scattered in memory, and each sighting reads a zombie, its node
// and its record. Asking for a zombie's node and record some sightings ahead lets those waits
// overlap, instead of standing in line one zombie after the other.
void AutoplayPlayer::FetchAhead(const ZombieBehaviour& zombie) {
    __builtin_prefetch(zombie.Owner());
    if (const UnitAttribute* record = zombie.Attribute()) {
        __builtin_prefetch(&record->hitPoint);
    }
}

AutoplayPlayer::Look AutoplayPlayer::LookAtField(const HeroBehaviour& hero) const {
    Look look;
    const float heroX = hero.Owner()->WorldPosition().x;
    float behindX = 0.0f;
    float nearestX = 0.0f;
    for (const Sighting& seen : field_) {
        if (!seen.ready || !seen.alive) {
            continue;
        }
        ++look.alive;
        const float x = seen.position.x;
        if (x - heroX < CROWD_REACH) {
            ++look.nearWall;
        }
        if (x < heroX + BEHIND_MARGIN && (look.behind == nullptr || x < behindX)) {
            look.behind = seen.zombie;
            behindX = x;
        }
        if (look.nearest == nullptr || x < nearestX) {
            look.nearest = seen.zombie;
            nearestX = x;
        }
    }
    look.wallUnderAttack = WallUnderAttack();
    return look;
}

// True while a zombie is near the wall's front: no time to put the gun down.
bool AutoplayPlayer::WallUnderAttack() const {
    const BuildingBehaviour* wall = GameplayBehaviour::Instance()->Wall(0);
    if (wall == nullptr) {
        return false;
    }
    const float front = wall->Owner()->WorldPosition().x + REPAIR_CLEAR_REACH;
    for (const Sighting& seen : field_) {
        if (seen.alive && seen.position.x < front) {
            return true;
        }
    }
    return false;
}

// The weakest standing segment, when it is worth a repair.
BuildingBehaviour* AutoplayPlayer::SegmentToRepair() const {
    const GameplayBehaviour* battle = GameplayBehaviour::Instance();
    BuildingBehaviour* weakest = nullptr;
    for (size_t i = 0; i < 3; ++i) {
        BuildingBehaviour* segment = battle->Wall(i);
        if (segment == nullptr || !segment->IsAlive() || segment->HealthPercent() >= REPAIR_BELOW) {
            continue;
        }
        if (weakest == nullptr || segment->HealthPercent() < weakest->HealthPercent()) {
            weakest = segment;
        }
    }
    return weakest;
}

// Where he should stand: left of a zombie that got past him, so that he can shoot it; beside a
// damaged segment while no zombie is near the wall; otherwise at his post behind the wall, on
// the lane of the zombie nearest to it.
engine::Vec2 AutoplayPlayer::Goal(const HeroBehaviour& hero, const Look& look) {
    repairing_ = nullptr;
    if (look.behind != nullptr) {
        const engine::Vec3 z = look.behind->Owner()->WorldPosition();
        return {z.x - BEHIND_DISTANCE, z.y};
    }
    if (!look.wallUnderAttack) {
        if (BuildingBehaviour* segment = SegmentToRepair()) {
            repairing_ = segment;
            const engine::Vec3 w = segment->Owner()->WorldPosition();
            return {w.x - REPAIR_STAND, w.y};
        }
    }
    const float y = look.nearest != nullptr ? look.nearest->Owner()->WorldPosition().y
                                            : hero.Owner()->WorldPosition().y;
    return {POST_X, y};
}

// The stick pushed toward the goal until he stands there.
void AutoplayPlayer::Walk(const HeroBehaviour& hero, const Look& look) {
    QuickControlBehaviour* stick = QuickControlBehaviour::Instance();
    if (stick == nullptr) {
        return;
    }
    const engine::Vec2 goal = Goal(hero, look);
    const engine::Vec3 at = hero.Owner()->WorldPosition();
    // The repair button shows only while he stands right at the segment.
    const float tolerance = repairing_ ? REPAIR_TOLERANCE : POST_TOLERANCE;
    const float dx = std::fabs(goal.x - at.x) > tolerance ? goal.x - at.x : 0.0f;
    const float dy = std::fabs(goal.y - at.y) > LANE_TOLERANCE ? goal.y - at.y : 0.0f;
    if (dx != 0.0f || dy != 0.0f) {
        const float angle = std::atan2(dy, dx);
        // A cast or a blow stops him; a player holding the stick nudges it again.
        if (!walking_ || angle != walkAngle_ || !hero.IsMoving()) {
            stick->PushStick(angle, 1.0f);
            walking_ = true;
            walkAngle_ = angle;
        }
    } else if (walking_) {
        stick->LetGo();
        walking_ = false;
    }
}

// The repair button shows above a damaged segment while he stands beside it; he clicks it.
void AutoplayPlayer::Repair(HeroBehaviour& hero) {
    BuildingBehaviour* segment = repairing_.Get();
    if (segment == nullptr || hero.IsCasting()) {
        return;
    }
    const engine::SceneObject* button = segment->Owner()->Find("Others/Repair");
    if (button != nullptr && button->IsActiveSelf()) {
        segment->OnMouseClick();
    }
}

void AutoplayPlayer::ChooseWeapon(const HeroBehaviour& hero, const Look& look) {
    const int32_t wanted = look.nearWall >= 2 ? SHOTGUN : PISTOL;
    const int32_t current = hero.WeaponIndex();
    if (wanted == current || hero.IsAttacking()) {
        return;
    }
    if (engine::SceneObject* player = OwnerWorld()->Find("Gameplay/Player1")) {
        if (auto* manager = player->FindComponent<PlayerManager>()) {
            manager->SwitchWeapon(wanted - current);
        }
    }
}

// A syringe below half health; the earth slam and the taunt when zombies are on him (the slam
// reaches half its width to either side); the grenade on a crowd at the wall, the adrenaline
// rush on a bigger one.
void AutoplayPlayer::UseAbilities(HeroBehaviour& hero, const Look& look) {
    const UnitAttribute* record = hero.GetAttribute<UnitAttribute>();
    if (record != nullptr && record->hitPoint < record->dataHitpoint.maxValue * HEAL_BELOW) {
        Press(AbilityAt(hero, "Abilities/ItemHeal"), false, 0.0f, 0.0f);
    }
    if (look.nearest == nullptr) {
        return;
    }
    const ActorAbilityBehaviour* slam = AbilityAt(hero, "Abilities/Skill03");
    if (slam != nullptr &&
        ZombiesWithin(hero, slam->areaOfEffect * 0.5f, slam->areaOfEffect * 0.25f) >= kSlamCrowd) {
        Press(slam, false, 0.0f, 0.0f);
    }
    if (ZombiesWithin(hero, TAUNT_REACH, TAUNT_REACH) >= 1) {
        Press(AbilityAt(hero, "Abilities/Skill01"), false, 0.0f, 0.0f);
    }
    const engine::Vec3 at = look.nearest->Owner()->WorldPosition();
    if (look.nearWall >= kGrenadeCrowd) {
        Press(AbilityAt(hero, "Abilities/ItemGrenade"), true, at.x, at.y);
    }
    if (look.nearWall >= kRushCrowd) {
        Press(AbilityAt(hero, "Abilities/Skill02"), false, 0.0f, 0.0f);
    }
}

int32_t AutoplayPlayer::ZombiesWithin(const HeroBehaviour& hero, float alongX,
                                      float acrossY) const {
    const engine::Vec3 at = hero.Owner()->WorldPosition();
    int32_t count = 0;
    for (const Sighting& seen : field_) {
        if (seen.ready && seen.alive && std::fabs(seen.position.x - at.x) <= alongX &&
            std::fabs(seen.position.y - at.y) <= acrossY) {
            ++count;
        }
    }
    return count;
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
