/*
 * Runs a practice battle frame by frame. Tick waits until the hero is ready, sets up the battle
 * once, turns key presses into weapon changes, casts and steps, and plays a timed demo until one
 * of the handled keys is pressed; an attack order comes last. The helpers below Tick use the hero
 * without a null check and rely on Tick having made it. Apart from this loop, DealtDamage events
 * arrive at OnDealtDamage, which puts a floating number over the victim.
 */
#include "game/viewer/DefendersSandboxControl.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/abilities/WeaponReloadAbilityBehaviour.h"
#include "game/actor/BuildingAttribute.h"
#include "game/actor/HeroAttribute.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/BezierCurve2D.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/core/GlobalEventData.h"
#include "game/defenders/BuildingBehaviour.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/defenders/WeaponAttribute.h"
#include "game/effects/FloatingTextBehaviour.h"

namespace game {

namespace {

constexpr float kNumberLife = 0.9f;

// Leaves the wall with the given share of its current hit points, not of its maximum: at 200
// points a share of 0.6 deals 80 and leaves 120. The blow goes through the wall's own TakeDamage
// event instead of writing the record, and the sum works out only if it lands in full.
void WoundTo(BuildingBehaviour& wall, float share) {
    const BuildingAttribute* record = wall.Attribute();
    if (record == nullptr) {
        return;
    }
    auto hit = ActorDamageEventData::Create(nullptr, &wall,
                                            record->hitPoint * (1.0f - share));
    hit->SetArmorRatio(0.0f);
    wall.DispatchEvent("TakeDamage", *hit);
}

}  // namespace

void DefendersSandboxControl::Construct() {
    if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
        events->AddEventHandler("DealtDamage", GlobalEventBehaviour::Handler::Bind(
                                                   this, &DefendersSandboxControl::OnDealtDamage));
    }
}

void DefendersSandboxControl::Destruct() {
    if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
        // Names the same object and method as in Construct, so that it refers to the handler added
        // there. Left registered, the handler would still point at this object after its end.
        events->RemoveEventHandler("DealtDamage", GlobalEventBehaviour::Handler::Bind(
                                                      this, &DefendersSandboxControl::OnDealtDamage));
    }
    BehaviourBase::Destruct();
}

void DefendersSandboxControl::StartBattle() {
    HeroBehaviour* h = hero.Get();
    h->SetLevel(HERO_LEVEL);
    // WieldWeapon takes a step relative to the weapon in hand, so 0 stays on the current one.
    h->WieldWeapon(0);
    h->RefreshStatus();
    h->Idle();
    for (size_t i = 0; i < walls.size(); ++i) {
        if (BuildingBehaviour* wall = walls[i].Get()) {
            // Comes before the blows, so that their shares are taken from the refreshed hit
            // points.
            wall->RefreshStatus();
            // The second segment shows the damaged picture, the third the broken one (one
            // picture step per blow).
            if (i >= 1) {
                WoundTo(*wall, DAMAGED_START);
            }
            if (i == 2) {
                // The second blow works on what the first one left, hence the quotient. If the two
                // constants were 0.6 and 0.3, the share would be 0.5, and half of 0.6 is the
                // wanted 0.3.
                WoundTo(*wall, BROKEN_START / DAMAGED_START);
            }
        }
    }
    if (walls.size() > 1 && walls[1].Get() != nullptr) {
        walls[1].Get()->ToggleRepair(true, h);
    }
    started_ = true;
}

void DefendersSandboxControl::Tick() {
    HeroBehaviour* h = hero.Get();
    // Nothing runs before the hero is ready, the demo clocks included.
    if (h == nullptr || !h->Ready()) {
        return;
    }
    if (!started_) {
        StartBattle();
    }
    if (const auto* input = OwnerWorld()->FindSystem<engine::InputSystem>()) {
        // Input is read before the demo block, so a key that ends the demo also stops its step in
        // this same frame.
        ReadKeys(input->State());
        ReadAbilityKeys(input->State());
        Walk(input->State());
    }
    if (demo_) {
        demoTimer_ += OwnerWorld()->Time().Delta();
        if (demoTimer_ >= DEMO_WEAPON_TIME) {
            // Subtracting the period instead of resetting to zero carries the overshoot into the
            // next round, so the weapon changes do not drift with the frame rate.
            demoTimer_ -= DEMO_WEAPON_TIME;
            h->WieldWeapon(1);
        }
        RunDemoCasts();
    }
    // Firing at will, as the player's control keeps the hero attacking; never in a cast,
    // which an attack order would cut.
    if (h->CanAttack()) {
        h->Attack();
    }
}

// Starts at most one cast per frame and looks only at the next entry, so DEMO_CASTS must be sorted
// by time. The index moves on even when CastByKey refuses, which means a refused cast is dropped
// and not tried again.
void DefendersSandboxControl::RunDemoCasts() {
    demoClock_ += OwnerWorld()->Time().Delta();
    constexpr size_t count = std::size(DEMO_CASTS);
    if (demoCast_ < count && demoClock_ >= DEMO_CASTS[demoCast_].at) {
        CastByKey(DEMO_CASTS[demoCast_].key);
        ++demoCast_;
    }
}

void DefendersSandboxControl::ReadAbilityKeys(const engine::Input& input) {
    using engine::Key;
    const std::pair<Key, char> keys[] = {{Key::G, 'G'}, {Key::H, 'H'}, {Key::J, 'J'},
                                         {Key::F, 'F'}, {Key::T, 'T'}, {Key::Y, 'Y'},
                                         {Key::U, 'U'}};
    // Keys pressed in the same frame are tried in this order, and each must pass CanCast anew. A
    // press ends the demo even if the cast is refused.
    for (const auto& [key, name] : keys) {
        if (input.KeyPressed(key)) {
            demo_ = false;
            CastByKey(name);
        }
    }
}

// Null for a missing node or component; CanCast turns that into a refusal, so callers need no
// check of their own.
ActorAbilityBehaviour* DefendersSandboxControl::AbilityAt(const char* path) const {
    const engine::SceneObject* node = hero.Get()->Owner()->Find(path);
    return node != nullptr ? node->FindComponent<ActorAbilityBehaviour>() : nullptr;
}

bool DefendersSandboxControl::CanCast(const ActorAbilityBehaviour* ability) const {
    const HeroBehaviour* h = hero.Get();
    return ability != nullptr && !ability->InCooldown() && ability->CanBeUsed() && h->CanAct() &&
           !h->IsCasting();
}

void DefendersSandboxControl::CastByKey(char key) {
    HeroBehaviour* h = hero.Get();
    // A key not named here ends up at Skill03, which is how 'U' gets there. A new key needs its
    // own branch.
    const char* path = key == 'G'   ? "Abilities/ItemGrenade"
                       : key == 'H' ? "Abilities/ItemHeal"
                       : key == 'J' ? "Abilities/Jump"
                       : key == 'F' ? "Abilities/Repair"
                       : key == 'T' ? "Abilities/Skill01"
                       : key == 'Y' ? "Abilities/Skill02"
                                    : "Abilities/Skill03";
    ActorAbilityBehaviour* ability = AbilityAt(path);
    if (!CanCast(ability)) {
        return;
    }
    if (key == 'G') {
        const engine::Vec3 at = h->Owner()->WorldPosition();
        // The point lies toward positive x whichever way the hero faces. From x -3.6, a distance
        // of 4 would aim at 0.4.
        h->CastAbility(ability, engine::Vec3{at.x + GRENADE_AHEAD, at.y, 0.0f});
    } else if (key == 'J' || key == 'F') {
        // These two need a wall as their target; with none beside the hero, nothing is cast.
        if (BuildingBehaviour* wall = WallBeside()) {
            h->CastAbility(ability, static_cast<ActorBehaviour*>(wall));
        }
    } else {
        h->CastAbility(ability);
    }
}

// Touching along the lane (the two footprints meet, give or take a step) and within the
// segment's band of lanes.
BuildingBehaviour* DefendersSandboxControl::WallBeside() const {
    const engine::Collider* mine = hero.Get()->ContactCollider();
    if (mine == nullptr) {
        return nullptr;
    }
    const engine::Bounds2 me = mine->WorldBounds();
    for (const auto& ref : walls) {
        BuildingBehaviour* wall = ref.Get();
        const engine::Collider* its = wall != nullptr ? wall->ContactCollider() : nullptr;
        // A null wall also has a null collider here, so IsAlive is reached only with a real wall.
        if (its == nullptr || !wall->IsAlive()) {
            continue;
        }
        const engine::Bounds2 box = its->WorldBounds();
        // The free space between the boxes along x, negative when they overlap. With the hero from
        // -0.2 to 0.2 and a wall from 0.25 to 0.65 it is the larger of 0.05 and -0.85, so 0.05,
        // which counts as touching. The first match in list order is returned, not the nearest.
        const float gap = std::max(box.min.x - me.max.x, me.min.x - box.max.x);
        const float y = hero.Get()->Owner()->WorldPosition().y;
        if (gap < 0.1f && y >= box.min.y && y <= box.max.y) {
            return wall;
        }
    }
    return nullptr;
}

void DefendersSandboxControl::ReadKeys(const engine::Input& input) {
    using engine::Key;
    HeroBehaviour* h = hero.Get();
    // The movement keys are here only to end the demo; Walk reads them for the steps.
    const Key keys[] = {Key::Q, Key::E, Key::R, Key::NUM_1, Key::NUM_2, Key::NUM_3, Key::NUM_4,
                        Key::LEFT, Key::RIGHT, Key::UP, Key::DOWN, Key::W, Key::A, Key::S, Key::D};
    for (Key key : keys) {
        if (input.KeyPressed(key)) {
            demo_ = false;
        }
    }
    if (input.KeyPressed(Key::Q)) {
        h->WieldWeapon(-1);
    }
    if (input.KeyPressed(Key::E)) {
        h->WieldWeapon(1);
    }
    const Key picks[] = {Key::NUM_1, Key::NUM_2, Key::NUM_3, Key::NUM_4};
    for (int32_t i = 0; i < 4; ++i) {
        if (input.KeyPressed(picks[i]) && i < static_cast<int32_t>(h->Weapons().size())) {
            // Turns the wanted slot into a step: from slot 1, key 4 gives 3 - 1 = 2, and from slot
            // 2, key 1 gives -2. A number beyond the hero's weapons is ignored.
            h->WieldWeapon(i - h->WeaponIndex());
        }
    }
    // Fetched after the switch keys, so R in the same frame looks at the weapon held after the
    // switch. With ammoCurrent equal to ammoTotal the press does nothing.
    const WeaponAttribute* weapon = h->CurrentWeapon();
    WeaponReloadAbilityBehaviour* reload = h->ReloadAbility();
    if (input.KeyPressed(Key::R) && weapon != nullptr && !weapon->IsMelee() &&
        weapon->ammoCurrent < weapon->ammoTotal && reload != nullptr && !reload->InCooldown()) {
        h->CastAbility(reload);
    }
}

void DefendersSandboxControl::Walk(const engine::Input& input) {
    using engine::Key;
    HeroBehaviour* h = hero.Get();
    // Opposite keys cancel out and count as standing still.
    engine::Vec3 direction;
    if (input.KeyHeld(Key::LEFT) || input.KeyHeld(Key::A)) {
        direction.x -= 1.0f;
    }
    if (input.KeyHeld(Key::RIGHT) || input.KeyHeld(Key::D)) {
        direction.x += 1.0f;
    }
    if (input.KeyHeld(Key::UP) || input.KeyHeld(Key::W)) {
        direction.y += 1.0f;
    }
    if (input.KeyHeld(Key::DOWN) || input.KeyHeld(Key::S)) {
        direction.y -= 1.0f;
    }
    if (direction != engine::Vec3{}) {
        // Normalising keeps diagonals from being faster: {1, 1} becomes about {0.71, 0.71}. The
        // test above keeps a zero vector from getting here.
        h->MoveToward(direction.Normalized());
    } else if (h->IsMoving()) {
        h->MoveStop();
    }
}

void DefendersSandboxControl::OnDealtDamage(GlobalEventData& data) {
    const auto record = data.At(0).AsRecord<ActorDamageEventData>();
    // Also filters out events whose first value is not a damage record.
    const ActorBehaviour* victim = record != nullptr ? record->Target() : nullptr;
    if (victim == nullptr || floatingText.Get() == nullptr) {
        return;
    }
    // Up and a little aside, slowing as it goes; fading over the second half of its life.
    static const BezierCurve2D rise =
        BezierCurve2D::Create({{0.0f, 0.0f}, {0.08f, 0.35f}, {0.15f, 0.45f}});
    // The cast cuts off the fraction, so 12.9 is shown as 12 and 0.6 as 0.
    const std::string text = std::to_string(static_cast<int>(record->Damage()));
    // The curve is passed by address; being static, it stays valid for as long as the text may use
    // it.
    FloatingTextBehaviour* number = FloatingTextBehaviour::Create(
        floatingText.Get(), nullptr, "Damage", text, kNumberLife, kNumberLife * 0.5f,
        kNumberLife * 0.5f, &rise);
    if (number != nullptr) {
        const engine::Vec3 at = victim->Owner()->WorldPosition();
        // At 1.3 above the victim's origin the number starts just over a dummy's head, which ends
        // at 1.19.
        number->Owner()->SetLocalPosition({at.x, at.y + 1.3f, 0.0f});
        const bool critical = record->DamageType().IsCritical();
        number->SetTextColor(critical ? engine::Color{1.0f, 0.35f, 0.2f}
                                      : engine::Color{1.0f, 0.9f, 0.35f});
    }
}

}  // namespace game
