/*
 * Runs a wall-like building that takes damage, is repaired by a hero and fades out when destroyed.
 * Damage and repair arrive as actor events registered in Construct; both change the hit points in
 * the attribute record and move the picture between three damage states. Tick then acts on the
 * state: while idle it shows or hides the repair button according to the nearby hero, and after
 * death it fades the model until the state becomes REMOVE. RefreshStatus brings the building back
 * to full health, full opacity and IDLE, from whatever state it was in.
 */
#include "game/defenders/BuildingBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/data/FieldList.h"
#include "engine/render/Drawable.h"
#include "engine/render/SkeletonPicture.h"
#include "engine/render/SpriteDrawable.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/actor/BuildingAttribute.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/core/SceneObjectExtensions.h"
#include "game/defenders/HeroBehaviour.h"

namespace game {

void BuildingBehaviour::DescribeFields(engine::FieldList<BuildingBehaviour>& f) {
    f.Inherit<ActorBehaviour>();
}

BuildingAttribute* BuildingBehaviour::Attribute() const {
    return _attribute.Get();
}

HeroBehaviour* BuildingBehaviour::NearbyHero() const {
    return nearbyHero.Get();
}

// --- Actor overrides ----------------------------------------------------------------------

void BuildingBehaviour::SetDepth(int32_t value) {
    depth = value;
    if (engine::Drawable* model = sprModel.Get()) {
        model->SetSortingOrder(value);
    }
    if (engine::Drawable* shadow = sprShadow.Get()) {
        shadow->SetSortingOrder(value);
    }
}

int32_t BuildingBehaviour::Depth() const {
    return depth;
}

// A building without an attribute record counts as dead, so it neither blocks the path nor reacts
// to damage or repair.
bool BuildingBehaviour::IsAlive() const {
    const BuildingAttribute* record = _attribute.Get();
    return record != nullptr && record->hitPoint > 0.0f;
}

bool BuildingBehaviour::BlockPathing() const {
    return IsAlive();
}

// A share from 0 to 1 despite the name: 30 of 120 hit points give 0.25. The check on the maximum
// keeps the division from running on zero.
float BuildingBehaviour::HealthPercent() const {
    const BuildingAttribute* record = _attribute.Get();
    if (record == nullptr || record->dataHitpoint.maxValue <= 0.0f) {
        return 0.0f;
    }
    return record->hitPoint / record->dataHitpoint.maxValue;
}

// Inclusive: a height of exactly OVERLAP_HEIGHT still overlaps.
bool BuildingBehaviour::OverlapHeight(float height) const {
    return height <= OVERLAP_HEIGHT;
}

// --- Set-up and battle refresh ------------------------------------------------------------

void BuildingBehaviour::Construct() {
    dynamicDepth = false;
    engine::SceneObject* root = Owner();
    _attribute = root->FindComponent<BuildingAttribute>();
    if (const engine::SceneObject* sprite = root->FindChild("Sprite")) {
        sprModel = sprite->FindComponent<engine::Drawable>();
    }
    if (const engine::SceneObject* shadow = root->FindChild("Shadow")) {
        sprShadow = shadow->FindComponent<engine::Drawable>();
    }
    ActorBehaviour::Construct();
    if (const engine::SceneObject* contact = root->FindChild("BoxContact")) {
        cldContact = SceneObjectExtensions::GetCollider2DComponent(contact);
    }
    AddEventHandler("TakeDamage", Handler::Bind(this, &BuildingBehaviour::TakeDamageHandler));
    AddEventHandler("RestoreDamage",
                    Handler::Bind(this, &BuildingBehaviour::RestoreDamageHandler));
    // The button starts hidden; UpdateIdle shows it once its conditions hold. A building without
    // this node simply has no button, and each use checks for that.
    goBtnRepair = root->Find("Others/Repair");
    if (engine::SceneObject* button = goBtnRepair.Get()) {
        button->SetActive(false);
    }
    if (BuildingAttribute* record = _attribute.Get()) {
        record->Build();
    }
}

// The maximum is read after Calculate, so a maximum changed by the recalculation is the one filled
// up to. The picture is set directly to 0 here, without the one-step rule that hits and repairs
// follow.
void BuildingBehaviour::RefreshStatus() {
    if (BuildingAttribute* record = _attribute.Get()) {
        record->Calculate(true);
        record->hitPoint = record->dataHitpoint.maxValue;
    }
    SetAlpha(1.0f);
    spriteState = 0;
    ShowPicture(0);
    state = STATE::IDLE;
}

// The flag is ignored; the hero pointer alone decides, and passing null clears the link.
void BuildingBehaviour::ToggleRepair(bool, HeroBehaviour* hero) {
    nearbyHero = hero;
}

// --- Damage and repair --------------------------------------------------------------------

void BuildingBehaviour::TakeDamageHandler(ActorEventData& eventData) {
    // One death per life: blows landing on the rubble change nothing and tell no one.
    BuildingAttribute* record = _attribute.Get();
    if (record == nullptr || !IsAlive() || state == STATE::DEATH || state == STATE::REMOVE) {
        return;
    }
    // The cast is unchecked, so "TakeDamage" must be dispatched with an ActorDamageEventData. The
    // same holds for "RestoreDamage" below.
    auto& hit = static_cast<ActorDamageEventData&>(eventData);
    // Handlers of this event see the damage before armour and can cancel the hit, which then costs
    // no hit points and is not announced globally.
    DispatchEvent("DamageBeforeReduction", hit);
    if (hit.Cancelled()) {
        return;
    }
    // Rounds down after armour: 10 damage with a product of 0.25 gives 7.5 and lands as 7. A small
    // hit can therefore be reduced to 0.
    hit.SetDamage(std::floor(hit.Damage() * (1.0f - hit.ArmorRatio() * ARMOR_ABSORB)));
    DispatchEvent("DamageAfterReduction", hit);
    if (hit.Cancelled()) {
        return;
    }
    // The damage is read again from the event, so a change made by a "DamageAfterReduction"
    // handler counts. Clamping at 0 is what makes the exact comparison with 0 below reliable.
    record->hitPoint = std::max(record->hitPoint - hit.Damage(), 0.0f);
    if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
        // Announced before the state changes: on a killing blow, listeners find the hit points at
        // 0 but the state not yet DEATH.
        events->DispatchEvent("DealtDamage", {EventValue(hit.shared_from_this())});
    }
    if (record->hitPoint == 0.0f) {
        state = STATE::DEATH;
        // Hidden here because UpdateIdle, which otherwise manages the button, no longer runs once
        // the state is DEATH.
        if (engine::SceneObject* button = goBtnRepair.Get()) {
            button->SetActive(false);
        }
        return;
    }
    // One picture step per hit: a single blow from full to 10 % shows the damaged picture.
    if (spriteState == 0 && HealthPercent() <= DAMAGED_SHARE) {
        spriteState = 1;
        ShowPicture(spriteState);
    } else if (spriteState == 1 && HealthPercent() <= BROKEN_SHARE) {
        spriteState = 2;
        ShowPicture(spriteState);
    }
}

void BuildingBehaviour::RestoreDamageHandler(ActorEventData& eventData) {
    // A destroyed wall is not mended back to life: a repair landing in the frame it falls
    // would leave an invisible wall blocking the lane. Only RefreshStatus restores it.
    BuildingAttribute* record = _attribute.Get();
    if (record == nullptr || !IsAlive() || state == STATE::DEATH || state == STATE::REMOVE) {
        return;
    }
    auto& heal = static_cast<ActorDamageEventData&>(eventData);
    // Adds no more than what is missing: at 90 of 100, a repair of 25 adds 10. The event keeps its
    // full amount, so listeners are told 25.
    record->hitPoint += std::min(record->dataHitpoint.maxValue - record->hitPoint, heal.Damage());
    if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
        events->DispatchEvent("RestoreDamage", {EventValue(heal.shared_from_this())});
    }
    // Mirrors the steps for damage, one picture per repair. A share exactly on a threshold keeps
    // the worse picture, since damage tests with <= and repair with >.
    if (spriteState == 2 && HealthPercent() > BROKEN_SHARE) {
        spriteState = 1;
        ShowPicture(spriteState);
    } else if (spriteState == 1 && HealthPercent() > DAMAGED_SHARE) {
        spriteState = 0;
        ShowPicture(spriteState);
    }
}

void BuildingBehaviour::OnMouseClick() {
    HeroBehaviour* hero = nearbyHero.Get();
    // A hero exactly level with the wall is accepted, matching the rule by which UpdateIdle keeps
    // a visible button.
    if (hero == nullptr || !HeroOnNearSide(true)) {
        return;
    }
    // As with every other order: a stunned or dead hero, or one in the middle of another
    // cast, does not start a repair (the cast would be overwritten).
    if (!hero->CanAct() || hero->IsCasting()) {
        return;
    }
    engine::SceneObject* repairNode = hero->Owner()->Find("Abilities/Repair");
    auto* ability =
        repairNode != nullptr ? repairNode->FindComponent<ActorAbilityBehaviour>() : nullptr;
    // A hero without the repair node or ability, or with it still cooling down, makes the click do
    // nothing.
    if (ability != nullptr && !ability->InCooldown()) {
        hero->CastAbility(ability, static_cast<ActorBehaviour*>(this));
    }
}

// --- Frames -------------------------------------------------------------------------------

void BuildingBehaviour::Tick() {
    switch (state) {
        case STATE::CONSTRUCT:
            UpdateConstruct();
            break;
        case STATE::IDLE:
            UpdateIdle();
            break;
        case STATE::DEATH:
            UpdateDeath();
            break;
        case STATE::REMOVE:
            UpdateRemove();
            break;
        default:
            break;
    }
}

// Nothing happens on its own in this state; RefreshStatus is what turns it into IDLE.
void BuildingBehaviour::UpdateConstruct() {}

void BuildingBehaviour::UpdateIdle() {
    engine::SceneObject* button = goBtnRepair.Get();
    if (button == nullptr) {
        return;
    }
    const bool hero = nearbyHero.Get() != nullptr;
    // Showing needs the hero strictly left of the wall, while a button already visible also stays
    // for one exactly level. The position where both are equal therefore does not make it flicker.
    if (button->IsActiveSelf()) {
        if (!hero || HealthPercent() == 1.0f || !HeroOnNearSide(true)) {
            button->SetActive(false);
        }
    } else if (hero && HealthPercent() < 1.0f && HeroOnNearSide(false)) {
        button->SetActive(true);
    }
}

void BuildingBehaviour::UpdateDeath() {
    // Scaled by the frame time, so the fade lasts equally long at any frame rate. Without a model
    // ModelAlpha gives 0, and the building goes to REMOVE on its first tick after death.
    const float alpha = std::max(0.0f, ModelAlpha() - FADE_PER_SECOND * OwnerWorld()->Time().Delta());
    SetAlpha(alpha);
    if (alpha <= 0.0f) {
        state = STATE::REMOVE;
    }
}

// The faded building stays in place, invisible, and does nothing more by itself.
void BuildingBehaviour::UpdateRemove() {}

// --- Helpers ------------------------------------------------------------------------------

// Left of the wall; `levelAllowed` also takes a hero standing exactly level with it.
bool BuildingBehaviour::HeroOnNearSide(bool levelAllowed) const {
    const HeroBehaviour* hero = nearbyHero.Get();
    if (hero == nullptr) {
        return false;
    }
    const float heroX = hero->Owner()->WorldPosition().x;
    const float wallX = Owner()->WorldPosition().x;
    return levelAllowed ? heroX <= wallX : heroX < wallX;
}

// A picture is a skin of the model's skeleton picture, named by the sprite record of that
// damage state; a plain sprite model shows the record itself.
void BuildingBehaviour::ShowPicture(uint8_t index) {
    const BuildingAttribute* record = _attribute.Get();
    engine::Drawable* model = sprModel.Get();
    // A missing record, model or picture leaves the present picture standing, although the caller
    // has already moved spriteState on.
    if (record == nullptr || model == nullptr || index >= record->spriteState.size() ||
        record->spriteState[index] == nullptr) {
        return;
    }
    const auto& picture = record->spriteState[index];
    if (auto* skinned = dynamic_cast<engine::SkeletonPicture*>(model)) {
        skinned->SetSkin(picture->name);
    } else if (auto* sprite = dynamic_cast<engine::SpriteDrawable*>(model)) {
        sprite->SetSprite(picture);
    }
}

// The fade keeps no counter of its own: the model's tint holds the progress, and UpdateDeath reads
// it back from here each frame.
float BuildingBehaviour::ModelAlpha() const {
    const engine::Drawable* model = sprModel.Get();
    return model != nullptr ? model->Tint().a : 0.0f;
}

// Both drawables take the model's colour with the new alpha, as a fade of one picture.
void BuildingBehaviour::SetAlpha(float alpha) {
    engine::Drawable* model = sprModel.Get();
    // Without a model there is no colour to copy, so the shadow is left as it is too.
    if (model == nullptr) {
        return;
    }
    engine::Color color = model->Tint();
    color.a = alpha;
    model->SetTint(color);
    if (engine::Drawable* shadow = sprShadow.Get()) {
        shadow->SetTint(color);
    }
}

}  // namespace game
