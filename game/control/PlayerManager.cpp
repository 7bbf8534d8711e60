/*
 * Carries the events of the stick and the ability pane to the hero as orders, and drives what he
 * does unasked. Construct subscribes to the stick, the pane and the hero; once he is ready,
 * TakeHero looks up his record and abilities, and the event handlers cast from those references.
 * Tick then runs the attack, the wall search, the jump countdown and the crowd test in turn.
 * nearbyWall and timeEnableJump link them: the search sets both, the countdown enables the jump
 * button, and a jump needs the wall.
 */
#include "game/control/PlayerManager.h"

#include "engine/data/FieldList.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/abilities/WeaponReloadAbilityBehaviour.h"
#include "game/actor/ActorRoster.h"
#include "game/actor/HeroAttribute.h"
#include "game/core/ActorEventData.h"
#include "game/defenders/BuildingBehaviour.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/defenders/WeaponAttribute.h"

namespace game {

namespace {

using CastKind = GameConstants::ABILITY_CAST_TYPE;

// Null when the path leads nowhere or the node lacks the component. The callers store that null,
// and IsReady and HasId later answer false for it, so a hero may lack some abilities.
template <class A>
A* AbilityAt(engine::SceneObject* heroNode, const char* path) {
    engine::SceneObject* node = heroNode->Find(path);
    return node != nullptr ? node->FindComponent<A>() : nullptr;
}

// Indexed in step with abiMains in TakeHero, so both must keep the same length of three.
constexpr const char* kSkillPaths[] = {"Abilities/Skill01", "Abilities/Skill02",
                                       "Abilities/Skill03"};

}  // namespace

const TargetCategory PlayerManager::WALL_TARGET{
    TargetCategory::FLAGS::BUILDING, TargetCategory::FLAGS::ALLIED, TargetCategory::FLAGS::ALIVE};

// Room is taken once, so the scan CrowdTest makes each frame can refill the list without growing
// it up to that capacity.
PlayerManager::PlayerManager() {
    listHits.reserve(ActorHelpers::RESULT_CAPACITY);
}

PlayerManager::~PlayerManager() = default;

void PlayerManager::DescribeFields(engine::FieldList<PlayerManager>& f) {
    f.Add("hero", &PlayerManager::hero);
}

// The objects subscribed to are kept in stick_, pane_ and listenedHero_, so Destruct unsubscribes
// from those same ones even if Instance or the hero field has changed since.
void PlayerManager::Construct() {
    if (QuickControlBehaviour* stick = QuickControlBehaviour::Instance()) {
        stick->AddHandler(
            QuickControlBehaviour::Handler::Bind(this, &PlayerManager::ControlEventHandler));
        stick_ = stick;
    }
    if (AbilityControlPaneBehaviour* pane = AbilityControlPaneBehaviour::Instance()) {
        pane->AddHandler(AbilityControlPaneBehaviour::Handler::Bind(
            this, &PlayerManager::AbilityCastEventHandler));
        pane_ = pane;
    }
    if (HeroBehaviour* h = hero.Get()) {
        h->AddEventHandler("ActorReady",
                           ActorBehaviour::Handler::Bind(this, &PlayerManager::ActorReadyHandler));
        // Set before TakeHero can run below, because TakeHero finds the subscription to remove
        // through this reference.
        listenedHero_ = h;
        // A hero ready before this manager's first frame has already announced himself.
        if (h->Ready()) {
            TakeHero();
        }
    }
}

// The stick, the pane and the hero keep bare handlers: they are taken back when this goes.
void PlayerManager::Destruct() {
    if (QuickControlBehaviour* stick = stick_.Get()) {
        // The binding is built again from the same object and method as in Construct; the two must
        // stay alike for the handler to be found.
        stick->RemoveHandler(
            QuickControlBehaviour::Handler::Bind(this, &PlayerManager::ControlEventHandler));
    }
    if (AbilityControlPaneBehaviour* pane = pane_.Get()) {
        pane->RemoveHandler(AbilityControlPaneBehaviour::Handler::Bind(
            this, &PlayerManager::AbilityCastEventHandler));
    }
    if (HeroBehaviour* h = listenedHero_.Get()) {
        h->RemoveEventHandler(
            "ActorReady", ActorBehaviour::Handler::Bind(this, &PlayerManager::ActorReadyHandler));
    }
}

void PlayerManager::ActorReadyHandler(ActorEventData&) {
    TakeHero();
}

void PlayerManager::TakeHero() {
    HeroBehaviour* h = hero.Get();
    if (h == nullptr) {
        return;
    }
    // Dropping the subscription first is what makes this run once: a later "ActorReady" no longer
    // reaches this object.
    if (HeroBehaviour* listened = listenedHero_.Get()) {
        listened->RemoveEventHandler(
            "ActorReady", ActorBehaviour::Handler::Bind(this, &PlayerManager::ActorReadyHandler));
        listenedHero_ = nullptr;
    }
    heroAtr = h->HeroRecord();
    engine::SceneObject* node = h->Owner();
    abiReload = AbilityAt<WeaponReloadAbilityBehaviour>(node, "Abilities/Reload");
    abiJump = AbilityAt<ActorAbilityBehaviour>(node, "Abilities/Jump");
    abiHeal = AbilityAt<ActorAbilityBehaviour>(node, "Abilities/ItemHeal");
    abiGrenade = AbilityAt<ActorAbilityBehaviour>(node, "Abilities/ItemGrenade");
    for (size_t i = 0; i < abiMains.size(); ++i) {
        abiMains[i] = AbilityAt<ActorAbilityBehaviour>(node, kSkillPaths[i]);
    }
    h->Idle();
}

bool PlayerManager::IsReady(const ActorAbilityBehaviour* ability) {
    return ability != nullptr && !ability->InCooldown() && ability->CanBeUsed();
}

bool PlayerManager::HasId(const ActorAbilityBehaviour* ability, const std::string& id) {
    return ability != nullptr && ability->abilityId == id;
}

// The event holds a name, and for "Move" also the angle and the strength: a full push along angle
// 0 arrives as "Move", 0, 1. Orders that come while the hero cannot act are dropped, not kept for
// later. A "Move" with fewer than three values is ignored.
void PlayerManager::ControlEventHandler(QuickControlBehaviour::ControlEvent evt) {
    HeroBehaviour* h = hero.Get();
    if (h == nullptr || !h->CanAct() || evt.empty() ||
        evt[0].GetKind() != EventValue::Kind::STRING) {
        return;
    }
    const std::string& name = evt[0].AsString();
    if (name == "Move" && evt.size() >= 3) {
        h->SetTotalMovespeedFactor(evt[2].AsFloat());
        h->MoveToward(evt[1].AsFloat());
        moveWithAnalog = true;
    } else if (name == "Stop") {
        if (h->IsMoving()) {
            h->MoveStop();
            moveWithAnalog = false;
        }
    } else if (name == "Jump") {
        ActorAbilityBehaviour* jump = abiJump.Get();
        // Without a wall beside him there is nothing to jump. The delay after reaching the wall is
        // not tested here; it is kept by the state of the jump button.
        if (IsReady(jump) && nearbyWall) {
            h->CastAbility(jump, nearbyWall.Get());
        }
    }
}

void PlayerManager::AbilityCastEventHandler(
    const AbilityControlPaneBehaviour::AbilityControlEventData& data) {
    HeroBehaviour* h = hero.Get();
    if (h == nullptr || !h->CanAct()) {
        return;
    }
    // Requests of any other cast type are ignored.
    if (data.type == CastKind::AREA) {
        CastAreaRequest(*h, data);
    } else if (data.type == CastKind::INSTANT) {
        CastInstantRequest(*h, data.abilityId);
    }
}

void PlayerManager::CastAreaRequest(
    HeroBehaviour& h, const AbilityControlPaneBehaviour::AbilityControlEventData& data) {
    // The grenade and the skills share this path because both need a target location; the id
    // decides which of them is meant.
    ActorAbilityBehaviour* grenade = abiGrenade.Get();
    if (HasId(grenade, data.abilityId) && IsReady(grenade)) {
        h.CastAbility(grenade, data.targetLocation);
    }
    ActorAbilityBehaviour* skill = SkillWithId(data.abilityId);
    if (skill != nullptr && skill->CanBeUsed()) {
        h.CastAbility(skill, data.targetLocation);
    }
}

// Each ability is tested on its own, in the order of the buttons' meaning; an empty magazine
// is the hero's own business (he reloads it himself).
void PlayerManager::CastInstantRequest(HeroBehaviour& h, const std::string& id) {
    WeaponReloadAbilityBehaviour* reload = abiReload.Get();
    if (HasId(reload, id) && IsReady(reload)) {
        const WeaponAttribute* weapon = h.CurrentWeapon();
        // A request is passed on while NeedReload is false, such as to top up early, or when there
        // is no weapon record to ask.
        if (weapon == nullptr || !weapon->NeedReload()) {
            h.CastAbility(reload);
        }
    }
    ActorAbilityBehaviour* heal = abiHeal.Get();
    if (HasId(heal, id) && IsReady(heal)) {
        h.CastAbility(heal);
    }
    ActorAbilityBehaviour* jump = abiJump.Get();
    if (HasId(jump, id) && IsReady(jump) && nearbyWall) {
        h.CastAbility(jump, nearbyWall.Get());
    }
    ActorAbilityBehaviour* skill = SkillWithId(id);
    if (skill != nullptr && skill->CanBeUsed()) {
        h.CastAbility(skill);
    }
}

BuildingBehaviour* PlayerManager::NearbyWall() const {
    return nearbyWall.Get();
}

// A step of 0 is no change, and nothing happens before the hero is ready or while he cannot act.
void PlayerManager::SwitchWeapon(int32_t step) {
    HeroBehaviour* h = hero.Get();
    if (step != 0 && h != nullptr && h->Ready() && h->CanAct()) {
        h->WieldWeapon(step);
    }
}

// Empty slots are passed over by HasId. If two slots carry the same id, the first one wins.
ActorAbilityBehaviour* PlayerManager::SkillWithId(const std::string& id) const {
    for (const engine::Ref<ActorAbilityBehaviour>& slot : abiMains) {
        if (HasId(slot.Get(), id)) {
            return slot.Get();
        }
    }
    return nullptr;
}

// SearchWall must come before CountDownJump, so that a wall reached in this frame has its timer
// set, and the button switched off, before the frame ends.
void PlayerManager::Tick() {
    HeroBehaviour* h = hero.Get();
    if (h == nullptr || !h->Ready()) {
        return;
    }
    if (!h->IsAlive()) {
        SetEnabled(false);
        return;
    }
    AutoAttack(*h);
    SearchWall(*h);
    CountDownJump();
    CrowdTest(*h);
}

// The player never aims: the hero fires to the right while an enemy stands in his reach.
void PlayerManager::AutoAttack(HeroBehaviour& h) {
    const HeroAttribute* record = heroAtr.Get();
    if (record == nullptr || !h.CanAct() || !h.HaveWeapon() || !h.CanAttack()) {
        return;
    }
    const engine::Vec3 src = h.Owner()->WorldPosition();
    // The sweep runs along positive x for the length of the weapon's range: from x = 2 with a
    // range of 6 it ends at x = 8.
    const engine::Vec3 dest = src + engine::Vec3(1.0f, 0.0f, 0.0f) * h.AttackRange();
    const ActorBehaviour* target = ActorHelpers::HitFirstScanCircleRay(
        &h, src, dest, h.WeaponAttackWidth(), record->attackTargets);
    // Orders are given on a change alone. While a target stays in reach and he is already
    // attacking, neither branch runs and the attack goes on undisturbed.
    if (h.IsAttacking() && target == nullptr) {
        h.AttackStop();
    } else if (!h.IsAttacking() && target != nullptr) {
        h.Attack();
    }
}

// A living wall of his side whose footprint comes within 1.25 half widths of his position,
// looked for ahead first, then behind.
BuildingBehaviour* PlayerManager::WallBeside(HeroBehaviour& h) {
    const engine::Collider* contact = h.ContactCollider();
    if (contact == nullptr) {
        return nullptr;
    }
    const engine::Bounds2 bounds = contact->WorldBounds();
    // Half the width of his footprint. With a width of 2 this is 1, the sweeps run 1 to each side,
    // and the reach is 1.25.
    const float e = bounds.Size().x * 0.5f;
    const float height = bounds.Size().y;
    const engine::Vec3 p = h.Owner()->WorldPosition();
    // Away from every wall (most of a battle, at his post) the scans below cannot find one.
    if (!AnyBuildingWithin({p.x, p.y}, e * WALL_REACH_FACTOR)) {
        return nullptr;
    }
    ActorBehaviour* found = ActorHelpers::HitFirstScanCircleRay(
        &h, p, p + engine::Vec3(1.0f, 0.0f, 0.0f) * e, height, WALL_TARGET);
    if (found == nullptr) {
        found = ActorHelpers::HitFirstScanCircleRay(&h, p, p + engine::Vec3(-1.0f, 0.0f, 0.0f) * e,
                                                    height, WALL_TARGET);
    }
    // The cast gives null both for no hit and for a hit that is not a building, so one test below
    // covers both.
    auto* wall = dynamic_cast<BuildingBehaviour*>(found);
    const engine::Collider* wallContact = wall != nullptr ? wall->ContactCollider() : nullptr;
    if (wallContact == nullptr) {
        return nullptr;
    }
    // The sweeps are given his height as their thickness and can touch a wall that is further off.
    // This distance decides: at a half width of 1, a wall 1.2 away counts and one 1.3 away does
    // not.
    const float d = wallContact->DistanceToPoint({p.x, p.y});
    return d <= e * WALL_REACH_FACTOR ? wall : nullptr;
}

// A cheap test ahead of the sweeps. It counts any building, whatever its side or state, and leaves
// the choice to WALL_TARGET. The reach passed in must not be smaller than the limit WallBeside
// applies at its end, or a valid wall would be missed.
bool PlayerManager::AnyBuildingWithin(engine::Vec2 point, float reach) {
    ActorRoster* roster = ActorRoster::Of(*OwnerWorld());
    if (roster == nullptr) {
        return false;
    }
    // The list is rebuilt when the roster's version has moved on, so the casts over all actors are
    // not repeated every frame. Entries are references that may have gone null, hence the test in
    // the loop below.
    if (buildingsVersion_ != roster->Version()) {
        buildingsVersion_ = roster->Version();
        buildings_.clear();
        for (const engine::Ref<ActorBehaviour>& entry : roster->Actors()) {
            if (auto* building = dynamic_cast<BuildingBehaviour*>(entry.Get())) {
                buildings_.emplace_back(building);
            }
        }
    }
    for (const engine::Ref<BuildingBehaviour>& entry : buildings_) {
        const BuildingBehaviour* building = entry.Get();
        const engine::Collider* footprint =
            building != nullptr ? building->ContactCollider() : nullptr;
        if (footprint != nullptr && footprint->DistanceToPoint(point) <= reach) {
            return true;
        }
    }
    return false;
}

void PlayerManager::SearchWall(HeroBehaviour& h) {
    BuildingBehaviour* wall = WallBeside(h);
    if (wall != nullptr) {
        ReachWall(wall, h);
    } else if (nearbyWall) {
        LeaveWall();
    }
}

// Returning early for the wall already held matters: setting the timer again every frame would
// keep the countdown from reaching zero. Stepping straight from one wall to another closes the old
// repair offer and starts the delay anew.
void PlayerManager::ReachWall(BuildingBehaviour* wall, HeroBehaviour& h) {
    if (nearbyWall.Get() == wall) {
        return;
    }
    if (BuildingBehaviour* previous = nearbyWall.Get()) {
        previous->ToggleRepair(false, nullptr);
    }
    nearbyWall = wall;
    wall->ToggleRepair(true, &h);
    timeEnableJump = JUMP_DELAY;
}

// The timer is left as it is: with no wall the countdown stands still, and ReachWall sets it
// afresh.
void PlayerManager::LeaveWall() {
    if (BuildingBehaviour* wall = nearbyWall.Get()) {
        wall->ToggleRepair(false, nullptr);
    }
    nearbyWall = nullptr;
    ToggleJumpButton(false);
}

void PlayerManager::CountDownJump() {
    if (!nearbyWall || timeEnableJump <= 0.0f) {
        return;
    }
    timeEnableJump -= OwnerWorld()->Time().Delta();
    // Keeps the button off while time remains and turns it on once, in the frame that crosses
    // zero. With frames of 0.2 seconds, 0.5 goes to 0.3, 0.1 and then -0.1, so the third enables
    // it; after that the test above returns early.
    ToggleJumpButton(timeEnableJump <= 0.0f);
}

void PlayerManager::ToggleJumpButton(bool flag) const {
    if (QuickControlBehaviour* stick = QuickControlBehaviour::Instance()) {
        stick->ToggleJump(flag);
    }
}

void PlayerManager::CrowdTest(HeroBehaviour& h) {
    const engine::Collider* contact = h.ContactCollider();
    const HeroAttribute* record = heroAtr.Get();
    if (contact == nullptr || record == nullptr) {
        return;
    }
    // The list still holds the last frame's hits, which must not count him as crowded now. The
    // scan covers a box the size of his own footprint.
    listHits.clear();
    ActorHelpers::HitScanBox(listHits, &h, h.Owner()->WorldPosition(),
                             contact->WorldBounds().Size(), record->attackTargets);
    h.SetIsInCrowd(!listHits.empty());
}

}  // namespace game
