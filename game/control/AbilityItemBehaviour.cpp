/*
 * Turns pointer, touch and key input on one ability button into cast requests, and keeps its
 * cooldown mask and charge label current. Tick refreshes the display and walks the touches,
 * pointer events arrive through the handlers bound in Attach, and keys come in through the Key
 * methods. The three routes have their own press state (isDown, operatingFingerId, keyAiming_) but
 * share isDragging, targetLocation and the overlay. An aimed press opens the overlay, Aim updates
 * targetLocation, and the release or second key press sends it to the pane. Initialize must come
 * before aiming, or there is no marker to show.
 */
#include "game/control/AbilityItemBehaviour.h"

#include <fmt/format.h>

#include "engine/data/FieldList.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerTrigger.h"
#include "engine/render/OrthoCamera.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/actor/ActorBehaviour.h"
#include "game/control/AbilityControlPaneBehaviour.h"

namespace game {

namespace {

using CastType = ActorAbilityBehaviour::CAST_TYPE;

template <class C>
C* ComponentAt(engine::SceneObject* node, const char* path) {
    engine::SceneObject* child = node != nullptr ? node->Find(path) : nullptr;
    return child != nullptr ? child->FindComponent<C>() : nullptr;
}

engine::UIRect* RectOf(engine::SceneObject* node) {
    return node != nullptr ? node->FindComponent<engine::UIRect>() : nullptr;
}

void SetShown(engine::SceneObject* node, bool shown) {
    if (node != nullptr) {
        node->SetActive(shown);
    }
}

}  // namespace

void AbilityItemBehaviour::DescribeFields(engine::FieldList<AbilityItemBehaviour>&) {}

// fmt prints uint8_t as a number, not as a character, so 2 and 3 read as 2/3 with the slash and
// the maximum in white.
std::string AbilityItemBehaviour::ChargeText(uint8_t current, uint8_t maximum) {
    return fmt::format("{0}<color=#FFFFFF>/{1}</color>", current, maximum);
}

void AbilityItemBehaviour::Construct() {
    FindParts();
}

// Also run by Attach, which the battle controller may call before this button's first frame.
void AbilityItemBehaviour::FindParts() {
    iconAbility = ComponentAt<engine::UIImage>(Owner(), "Icon");
    imgCooldown = ComponentAt<engine::UIImage>(Owner(), "CooldownMask");
    labelCharge = ComponentAt<engine::UIText>(Owner(), "AmountBox/Label");
    // The rectangle of the button itself, not of the Icon child: presses and releases are tested
    // against it. Attach also takes it as the sign that the parts have been found.
    rtrfIcon = Owner()->FindComponent<engine::UIRect>();
}

// The rectangles are looked up once here, so aiming needs no component search. A null pane leaves
// its references null, and showing or moving it then does nothing.
void AbilityItemBehaviour::Initialize(const std::array<engine::SceneObject*, 3>& panes) {
    paneTargetOverlay = panes[0];
    rtrfTargetOverlay = RectOf(panes[0]);
    pointTarget = panes[1];
    rtrfPointTarget = RectOf(panes[1]);
    areaTarget = panes[2];
    rtrfAreaTarget = RectOf(panes[2]);
}

// A null ability is ignored and the button keeps the one it had. An ability without an icon leaves
// the current sprite in place.
void AbilityItemBehaviour::Attach(ActorAbilityBehaviour* abi) {
    if (abi == nullptr) {
        return;
    }
    if (!rtrfIcon) {
        FindParts();
    }
    ability = abi;
    UpdateChargeLabel();
    if (abi->abilityIcon) {
        if (engine::UIImage* icon = iconAbility.Get()) {
            icon->SetSprite(abi->abilityIcon);
        }
    }
    // Where touch is supported Tick reads the touches itself, and a pointer bound as well could
    // handle the same press a second time.
    const engine::Input* input = InputState();
    if (input == nullptr || !input->TouchSupported()) {
        BindPointer();
    }
}

void AbilityItemBehaviour::BindPointer() {
    auto* trigger = Owner()->FindComponent<engine::PointerTrigger>();
    if (trigger == nullptr) {
        return;
    }
    // Attach may run more than once: without the clearing, one release of an instant ability would
    // send two requests.
    trigger->ClearEntries();
    const engine::Ref<AbilityItemBehaviour> self(this);
    const auto route = [self](void (AbilityItemBehaviour::*handler)(const engine::PointerEvent&)) {
        return [self, handler](const engine::PointerEvent& e) {
            if (AbilityItemBehaviour* item = self.Get()) {
                (item->*handler)(e);
            }
        };
    };
    // The cast type is read when binding. An instant ability acts on the release alone, so it
    // needs no DOWN or DRAG entry.
    if (IsAimed()) {
        trigger->AddEntry(engine::PointerEventType::DOWN,
                          route(&AbilityItemBehaviour::DownHandler));
        trigger->AddEntry(engine::PointerEventType::DRAG,
                          route(&AbilityItemBehaviour::DragHandler));
    }
    trigger->AddEntry(engine::PointerEventType::UP, route(&AbilityItemBehaviour::UpHandler));
}

const engine::Input* AbilityItemBehaviour::InputState() const {
    engine::World* world = OwnerWorld();
    engine::InputSystem* system =
        world != nullptr ? world->FindSystem<engine::InputSystem>() : nullptr;
    return system != nullptr ? &system->State() : nullptr;
}

bool AbilityItemBehaviour::IsReady() const {
    const ActorAbilityBehaviour* abi = ability.Get();
    return abi != nullptr && !abi->InCooldown() && abi->CanBeUsed();
}

// Also true for unit-targeted abilities: they open the overlay and show a marker, but
// EndAimedPress and KeyCast send a request only for ground-targeted ones.
bool AbilityItemBehaviour::IsAimed() const {
    const ActorAbilityBehaviour* abi = ability.Get();
    return abi != nullptr && abi->castType != CastType::INSTANT;
}

bool AbilityItemBehaviour::IsGroundTargeted() const {
    const ActorAbilityBehaviour* abi = ability.Get();
    return abi != nullptr && abi->castType == CastType::GROUND_TARGET;
}

// Must choose by the same test as MarkerRect, or one marker would be shown while the other is
// moved.
engine::SceneObject* AbilityItemBehaviour::Marker() const {
    return IsGroundTargeted() ? areaTarget.Get() : pointTarget.Get();
}

engine::UIRect* AbilityItemBehaviour::MarkerRect() const {
    return IsGroundTargeted() ? rtrfAreaTarget.Get() : rtrfPointTarget.Get();
}

void AbilityItemBehaviour::MoveMarkerTo(engine::Vec2 screenPoint) {
    const engine::UIRect* overlay = rtrfTargetOverlay.Get();
    engine::UIRect* marker = MarkerRect();
    engine::Vec2 local;
    if (overlay != nullptr && marker != nullptr && overlay->ScreenToLocal(screenPoint, local)) {
        marker->SetAnchoredPosition(local);
    }
}

// Opening shows the overlay alone; the marker follows in BeginDrag. Closing hides both markers, so
// the next ability to open the shared overlay does not find an old one showing.
void AbilityItemBehaviour::ShowOverlay(bool shown) {
    SetShown(paneTargetOverlay.Get(), shown);
    if (!shown) {
        SetShown(pointTarget.Get(), false);
        SetShown(areaTarget.Get(), false);
    }
}

void AbilityItemBehaviour::BeginDrag() {
    if (isDragging) {
        return;
    }
    isDragging = true;
    SetShown(Marker(), true);
}

// The aimed point is where the finger points in the world, pulled back onto the cast range
// around the caster; the marker shows it where it lies on the screen.
void AbilityItemBehaviour::Aim(engine::Vec2 screenPoint) {
    const ActorAbilityBehaviour* abi = ability.Get();
    const ActorBehaviour* caster = abi != nullptr ? abi->Caster() : nullptr;
    const engine::OrthoCamera* camera =
        OwnerWorld() != nullptr ? engine::OrthoCamera::Main(*OwnerWorld()) : nullptr;
    if (caster == nullptr || camera == nullptr) {
        return;
    }
    const engine::Vec3 c = caster->Owner()->WorldPosition();
    const engine::Vec2 w = camera->ScreenToWorld(screenPoint);
    // With the caster at the origin and a castRange of 5, the point (6, 8) is 10 away and becomes
    // (3, 4), while (3, 1) is kept as it is.
    const engine::Vec3 o = engine::Vec3(w.x, w.y, 0.0f) - c;
    const engine::Vec3 target = o.Length() > abi->castRange ? c + o.Normalized() * abi->castRange
                                                            : engine::Vec3(w.x, w.y, 0.0f);
    targetLocation = target;
    MoveMarkerTo(camera->WorldToScreen(target));
}

// The release point decides only whether to cast; the request carries targetLocation from the last
// Aim. With no button rectangle the release counts as away from the button. Inside the branch
// ability is set, since IsGroundTargeted is false without one.
void AbilityItemBehaviour::EndAimedPress(engine::Vec2 screenPoint) {
    const engine::UIRect* icon = rtrfIcon.Get();
    if (IsGroundTargeted() && (icon == nullptr || !icon->Contains(screenPoint))) {
        if (AbilityControlPaneBehaviour* pane = AbilityControlPaneBehaviour::Instance()) {
            pane->Disptach({ability->abilityId, GameConstants::ABILITY_CAST_TYPE::AREA, nullptr,
                            targetLocation});
        }
    }
    isDragging = false;
    ShowOverlay(false);
}

// The caller must have made sure that ability is set: UpHandler and KeyPress do so through
// IsReady, the touch path through the check at the top of Tick. Without a pane instance the
// request is dropped.
void AbilityItemBehaviour::DispatchInstant() {
    if (AbilityControlPaneBehaviour* pane = AbilityControlPaneBehaviour::Instance()) {
        pane->Disptach({ability->abilityId, GameConstants::ABILITY_CAST_TYPE::INSTANT, nullptr,
                        engine::Vec3{}});
    }
}

void AbilityItemBehaviour::DownHandler(const engine::PointerEvent& eventData) {
    if (!IsReady() || isDown) {
        return;
    }
    isDown = true;
    ShowOverlay(true);
    MoveMarkerTo(eventData.position);
}

void AbilityItemBehaviour::DragHandler(const engine::PointerEvent& eventData) {
    const ActorAbilityBehaviour* abi = ability.Get();
    if (abi == nullptr || abi->InCooldown() || !isDown) {
        return;
    }
    BeginDrag();
    Aim(eventData.position);
}

void AbilityItemBehaviour::UpHandler(const engine::PointerEvent& eventData) {
    if (!IsReady()) {
        return;
    }
    if (!IsAimed()) {
        DispatchInstant();
        return;
    }
    if (!isDown) {
        return;
    }
    EndAimedPress(eventData.position);
    isDown = false;
}

bool AbilityItemBehaviour::KeyPress(engine::Vec2 screenPoint) {
    if (keyAiming_) {
        KeyCast();
        return true;
    }
    // Refused while a pointer or a finger holds the button, since both presses would write the
    // same targetLocation and drive the same overlay.
    if (!IsReady() || isDown || operatingFingerId >= 0) {
        return false;
    }
    if (!IsAimed()) {
        DispatchInstant();
        return true;
    }
    keyAiming_ = true;
    ShowOverlay(true);
    // A key brings no drag movement, so the marker is shown and a first aim taken at once; a
    // second press can then cast without any KeyAim in between.
    BeginDrag();
    Aim(screenPoint);
    return true;
}

void AbilityItemBehaviour::KeyAim(engine::Vec2 screenPoint) {
    if (keyAiming_) {
        Aim(screenPoint);
    }
}

// A key aim is never released over the button: a ground-targeted ability is always cast.
void AbilityItemBehaviour::KeyCast() {
    if (!keyAiming_) {
        return;
    }
    keyAiming_ = false;
    // Readiness is tested again because time may have passed since the first press; an ability no
    // longer ready closes the overlay without casting.
    if (IsGroundTargeted() && IsReady()) {
        if (AbilityControlPaneBehaviour* pane = AbilityControlPaneBehaviour::Instance()) {
            pane->Disptach({ability->abilityId, GameConstants::ABILITY_CAST_TYPE::AREA, nullptr,
                            targetLocation});
        }
    }
    isDragging = false;
    ShowOverlay(false);
}

void AbilityItemBehaviour::KeyCancel() {
    if (!keyAiming_) {
        return;
    }
    keyAiming_ = false;
    isDragging = false;
    ShowOverlay(false);
}

// With a cooldown of 0 a mask shown for lack of charges stays full rather than dividing by 0.
void AbilityItemBehaviour::UpdateCooldownMask() {
    engine::UIImage* mask = imgCooldown.Get();
    const ActorAbilityBehaviour* abi = ability.Get();
    if (mask == nullptr || abi == nullptr) {
        return;
    }
    // timeEndCooldown is used as the time still to run, not as a moment: 2 with a cooldown of 8
    // fills a quarter of the mask.
    const float fill = abi->cooldown > 0.0f ? abi->timeEndCooldown / abi->cooldown : 1.0f;
    engine::SceneObject* node = mask->Owner();
    if (!node->IsActiveSelf()) {
        if (abi->InCooldown() || !abi->CanBeUsed()) {
            mask->SetFillAmount(fill);
            node->SetActive(true);
        }
        return;
    }
    // While the ability cannot be used, a mask already shown is left alone. Once it can, the fill
    // follows the cooldown and the mask is hidden when that is over.
    if (abi->CanBeUsed()) {
        mask->SetFillAmount(abi->InCooldown() ? fill : 1.0f);
        if (!abi->InCooldown()) {
            node->SetActive(false);
        }
    }
}

void AbilityItemBehaviour::UpdateChargeLabel() {
    const ActorAbilityBehaviour* abi = ability.Get();
    engine::UIText* label = labelCharge.Get();
    if (abi == nullptr || label == nullptr || abi->maximumCharges == 0) {
        return;
    }
    // Made again only when the numbers change, so a running battle allocates nothing here.
    const uint16_t shown = static_cast<uint16_t>(abi->currentCharges << 8 | abi->maximumCharges);
    // The two counts are packed into one number, 2 of 3 being 0x0203. The label's own text is
    // compared too, so a text set from elsewhere is replaced.
    if (shown == shownCharges_ && label->Text() == chargeText_) {
        return;
    }
    shownCharges_ = shown;
    chargeText_ = ChargeText(abi->currentCharges, abi->maximumCharges);
    label->SetText(chargeText_);
}

// Both timers are moments in world time, with 0 for off. Until timeDelayInput is reached Tick
// skips the touches, including the search for a lost finger. The world needs no null check because
// Tick calls this only after InputState has found one.
bool AbilityItemBehaviour::TimersAllowInput() {
    const float now = OwnerWorld()->Time().Time();
    if (timeDelayInput > 0.0f) {
        if (now < timeDelayInput) {
            return false;
        }
        timeDelayInput = 0.0f;
    }
    if (timeTapExpire > 0.0f && now >= timeTapExpire) {
        timeTapExpire = 0.0f;
    }
    return true;
}

void AbilityItemBehaviour::CancelPress() {
    operatingFingerId = -1;
    isDragging = false;
    // The overlay is shared by the buttons, so an instant ability, which does not open it, must
    // not close it under another button's aim.
    if (IsAimed()) {
        ShowOverlay(false);
    }
}

void AbilityItemBehaviour::Tick() {
    if (!ability) {
        return;
    }
    UpdateCooldownMask();
    UpdateChargeLabel();
    const engine::Input* input = InputState();
    if (input == nullptr || !TimersAllowInput()) {
        return;
    }
    // Runs before the walk, so a finger that vanished without an end frees the button and a new
    // touch can take it in the same frame.
    if (operatingFingerId >= 0 && input->FindTouch(operatingFingerId) == nullptr) {
        CancelPress();
    }
    for (size_t i = 0; i < input->TouchCount(); ++i) {
        if (!HandleTouch(input->TouchAt(i))) {
            return;
        }
    }
}

// False comes only from the operating finger of an instant ability; the touches after it in the
// list are then not looked at in this frame.
bool AbilityItemBehaviour::HandleTouch(const engine::Touch& touch) {
    const bool operating = operatingFingerId >= 0 && touch.fingerId == operatingFingerId;
    switch (touch.phase) {
        case engine::TouchPhase::BEGAN: {
            const engine::UIRect* icon = rtrfIcon.Get();
            if (operatingFingerId >= 0 || icon == nullptr || !icon->Contains(touch.position) ||
                !IsReady()) {
                return true;
            }
            operatingFingerId = touch.fingerId;
            press = touch.position;
            if (!IsAimed()) {
                return false;
            }
            ShowOverlay(true);
            MoveMarkerTo(touch.position);
            return true;
        }
        case engine::TouchPhase::MOVED:
            if (!operating) {
                return true;
            }
            if (!IsAimed()) {
                return false;
            }
            BeginDrag();
            Aim(touch.position);
            return true;
        case engine::TouchPhase::ENDED:
            if (!operating) {
                return true;
            }
            // Freed on both paths below, so that the next finger to land on the button can take
            // it.
            operatingFingerId = -1;
            if (!IsAimed()) {
                DispatchInstant();
                return false;
            }
            EndAimedPress(touch.position);
            return true;
        case engine::TouchPhase::CANCELLED:
            if (operating) {
                CancelPress();
            }
            return true;
        case engine::TouchPhase::STATIONARY:
            return true;
    }
    return true;
}

}  // namespace game
