#include "game/viewer/DefendersSandboxControl.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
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
        events->RemoveEventHandler("DealtDamage", GlobalEventBehaviour::Handler::Bind(
                                                      this, &DefendersSandboxControl::OnDealtDamage));
    }
    BehaviourBase::Destruct();
}

void DefendersSandboxControl::StartBattle() {
    HeroBehaviour* h = hero.Get();
    h->SetLevel(HERO_LEVEL);
    h->WieldWeapon(0);
    h->RefreshStatus();
    h->Idle();
    for (size_t i = 0; i < walls.size(); ++i) {
        if (BuildingBehaviour* wall = walls[i].Get()) {
            wall->RefreshStatus();
            // The second segment shows the damaged picture, the third the broken one (one
            // picture step per blow).
            if (i >= 1) {
                WoundTo(*wall, DAMAGED_START);
            }
            if (i == 2) {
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
    if (h == nullptr || !h->Ready()) {
        return;
    }
    if (!started_) {
        StartBattle();
    }
    if (const auto* input = OwnerWorld()->FindSystem<engine::InputSystem>()) {
        ReadKeys(input->State());
        Walk(input->State());
    }
    if (demo_) {
        demoTimer_ += OwnerWorld()->Time().Delta();
        if (demoTimer_ >= DEMO_WEAPON_TIME) {
            demoTimer_ -= DEMO_WEAPON_TIME;
            h->WieldWeapon(1);
        }
    }
    // Firing at will, as the player's control keeps the hero attacking.
    h->Attack();
}

void DefendersSandboxControl::ReadKeys(const engine::Input& input) {
    using engine::Key;
    HeroBehaviour* h = hero.Get();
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
            h->WieldWeapon(i - h->WeaponIndex());
        }
    }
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
        h->MoveToward(direction.Normalized());
    } else if (h->IsMoving()) {
        h->MoveStop();
    }
}

void DefendersSandboxControl::OnDealtDamage(GlobalEventData& data) {
    const auto record = data.At(0).AsRecord<ActorDamageEventData>();
    const ActorBehaviour* victim = record != nullptr ? record->Target() : nullptr;
    if (victim == nullptr || floatingText.Get() == nullptr) {
        return;
    }
    // Up and a little aside, slowing as it goes; fading over the second half of its life.
    static const BezierCurve2D rise =
        BezierCurve2D::Create({{0.0f, 0.0f}, {0.08f, 0.35f}, {0.15f, 0.45f}});
    const std::string text = std::to_string(static_cast<int>(record->Damage()));
    FloatingTextBehaviour* number = FloatingTextBehaviour::Create(
        floatingText.Get(), nullptr, "Damage", text, kNumberLife, kNumberLife * 0.5f,
        kNumberLife * 0.5f, &rise);
    if (number != nullptr) {
        const engine::Vec3 at = victim->Owner()->WorldPosition();
        number->Owner()->SetLocalPosition({at.x, at.y + 1.3f, 0.0f});
        const bool critical = record->DamageType().IsCritical();
        number->SetTextColor(critical ? engine::Color{1.0f, 0.35f, 0.2f}
                                      : engine::Color{1.0f, 0.9f, 0.35f});
    }
}

}  // namespace game
