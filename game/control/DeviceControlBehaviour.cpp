/*
 * Turns key and controller presses into calls on the on-screen stick, the ability pane, the pause
 * dialog and the player manager. Tick works in a fixed order: pause key, walk, a test whether the
 * stick accepts input, then jump, weapon step, ability slot and aim. PressSlot keeps the aimed
 * button in aiming_, and FollowAim moves, casts or cancels it. walking_ and lastWalk_ hold what
 * was last pushed to the stick.
 */
#include "game/control/DeviceControlBehaviour.h"

#include "engine/data/FieldList.h"
#include "engine/input/InputSystem.h"
#include "engine/render/OrthoCamera.h"
#include "engine/scene/World.h"
#include "engine/ui/UIButton.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/actor/ActorBehaviour.h"
#include "game/battle/PauseMenuBehaviour.h"
#include "game/control/AbilityControlPaneBehaviour.h"
#include "game/control/AbilityItemBehaviour.h"
#include "game/control/PlayerManager.h"
#include "game/control/QuickControlBehaviour.h"

namespace game {

void DeviceControlBehaviour::DescribeFields(engine::FieldList<DeviceControlBehaviour>&) {}

AbilityItemBehaviour* DeviceControlBehaviour::Aiming() const {
    return aiming_.Get();
}

void DeviceControlBehaviour::Construct() {
    player_ = Owner()->FindComponent<PlayerManager>();
}

// Null when the object is in no world or the world has no input system. A result that is not null
// therefore proves that OwnerWorld is set, which the pause methods rely on.
const engine::Input* DeviceControlBehaviour::InputState() const {
    engine::World* world = OwnerWorld();
    engine::InputSystem* system =
        world != nullptr ? world->FindSystem<engine::InputSystem>() : nullptr;
    return system != nullptr ? &system->State() : nullptr;
}

void DeviceControlBehaviour::Tick() {
    const engine::Input* input = InputState();
    QuickControlBehaviour* stick = QuickControlBehaviour::Instance();
    if (input == nullptr || stick == nullptr) {
        return;
    }
    // Esc while a key aim is up belongs to the aim: FollowAim cancels it below.
    const bool aimCancels = aiming_.Get() != nullptr && stick->AcceptsInput();
    HandlePauseKey(*input, aimCancels);
    // Called before the early return, because DriveWalk must also see the frames in which input is
    // refused: there it ends a walk under way.
    DriveWalk(*input);
    if (!stick->AcceptsInput()) {
        if (AbilityItemBehaviour* item = aiming_.Get()) {
            item->KeyCancel();  // a dialog opened over the aim
        }
        aiming_ = nullptr;
        NavigatePause(*input);
        return;
    }
    if (ControlKeyMap::JumpPressed(*input)) {
        // PlayerManager sets this button's state through ToggleJump, so the key waits out the same
        // delay at a wall as a click does.
        const engine::UIButton* jump = stick->buttonJump.Get();
        if (jump != nullptr && jump->Interactable()) {
            stick->UserInput("Jump");
        }
    }
    if (const int step = ControlKeyMap::WeaponStep(*input); step != 0) {
        if (PlayerManager* player = player_.Get()) {
            player->SwitchWeapon(step);
        }
    }
    if (const int slot = ControlKeyMap::PressedSlot(*input); slot >= 0) {
        PressSlot(*input, slot);
    }
    // Runs last, so an aim begun by PressSlot in this frame can already follow the pointer, be
    // cast or be cancelled.
    FollowAim(*input);
}

bool DeviceControlBehaviour::HandlePauseKey(const engine::Input& input, bool aimCancels) {
    if (!ControlKeyMap::PausePressed(input)) {
        return false;
    }
    if (aimCancels && ControlKeyMap::CancelPressed(input)) {
        return false;
    }
    PauseMenuBehaviour* menu = OwnerWorld()->FindFirst<PauseMenuBehaviour>();
    if (menu == nullptr) {
        return false;
    }
    menu->TogglePause();
    return true;
}

// The open pause dialog takes the arrows and the confirm keys; its choice ends this frame's
// input, so the A that resumes does not also jump.
void DeviceControlBehaviour::NavigatePause(const engine::Input& input) {
    PauseMenuBehaviour* menu = OwnerWorld()->FindFirst<PauseMenuBehaviour>();
    if (menu != nullptr && menu->IsOpen()) {
        menu->Navigate(ControlKeyMap::MenuStepX(input), ControlKeyMap::MenuStepY(input),
                       ControlKeyMap::ConfirmPressed(input));
    }
}

// Keys win over the controller; a walk that ends lets go of the stick once.
void DeviceControlBehaviour::DriveWalk(const engine::Input& input) {
    QuickControlBehaviour* stick = QuickControlBehaviour::Instance();
    const std::optional<ControlKeyMap::Walk> walk = ControlKeyMap::WalkOf(input);
    if (walk && stick->AcceptsInput()) {
        // The comparison is exact: a key held at the same angle and strength pushes once, and a
        // change in either pushes again.
        const bool changed =
            !walking_ || walk->angle != lastWalk_.angle || walk->strength != lastWalk_.strength;
        if (changed) {
            stick->PushStick(walk->angle, walk->strength);
            lastWalk_ = *walk;
            // PushStick does nothing on a captured stick. walking_ is then false, so the push is
            // tried again next frame and no release is owed.
            walking_ = !stick->IsCaptured();
        }
        return;
    }
    if (walking_) {
        walking_ = false;
        stick->LetGo();
    }
}

bool DeviceControlBehaviour::FromPad(const engine::Input& input) {
    using engine::Key;
    for (Key key : {Key::PAD_B, Key::PAD_Y, Key::PAD_X, Key::PAD_DPAD_LEFT, Key::PAD_DPAD_UP,
                    Key::PAD_DPAD_RIGHT, Key::PAD_DPAD_DOWN}) {
        if (input.KeyPressed(key)) {
            return true;
        }
    }
    return false;
}

void DeviceControlBehaviour::PressSlot(const engine::Input& input, int slot) {
    AbilityControlPaneBehaviour* pane = AbilityControlPaneBehaviour::Instance();
    // The caller has ruled out negative slots. With three skills, slot 3 fails the size test,
    // yields null, and the press is ignored.
    AbilityItemBehaviour* item = pane != nullptr && slot < static_cast<int>(pane->skills.size())
                                     ? pane->skills[slot].Get()
                                     : nullptr;
    if (item == nullptr) {
        return;
    }
    AbilityItemBehaviour* previous = aiming_.Get();
    // One button aims at a time. A second press on the same button skips this and reaches KeyPress
    // with its aim still up.
    if (previous != nullptr && previous != item) {
        previous->KeyCancel();
        aiming_ = nullptr;
    }
    const bool pad = FromPad(input);
    engine::Vec2 at = input.HoverPosition();
    // AheadOfHero writes the point on success alone; without a caster or a camera the pointer
    // position stays.
    if (pad && !item->IsKeyAiming()) {
        AheadOfHero(*item, at);
    }
    item->KeyPress(at);
    aiming_ = item->IsKeyAiming() ? item : nullptr;
    aimFollowsPointer_ = !pad;
}

bool DeviceControlBehaviour::ClickedThisFrame(const engine::Input& input) const {
    for (size_t i = 0; i < input.TouchCount(); ++i) {
        if (input.TouchAt(i).phase == engine::TouchPhase::BEGAN) {
            return true;
        }
    }
    return input.PointerPressed();
}

void DeviceControlBehaviour::FollowAim(const engine::Input& input) {
    AbilityItemBehaviour* item = aiming_.Get();
    if (item == nullptr) {
        return;
    }
    if (!item->IsKeyAiming()) {
        aiming_ = nullptr;
        return;
    }
    if (ControlKeyMap::CancelPressed(input)) {
        item->KeyCancel();
        aiming_ = nullptr;
        return;
    }
    // The pointer is passed on before the click is tested, so a cast uses this frame's position.
    if (aimFollowsPointer_) {
        item->KeyAim(input.HoverPosition());
    }
    if (ClickedThisFrame(input)) {
        item->KeyCast();
        aiming_ = nullptr;
    }
}

bool DeviceControlBehaviour::AheadOfHero(const AbilityItemBehaviour& item,
                                         engine::Vec2& screenPoint) const {
    const ActorAbilityBehaviour* ability = item.ability.Get();
    const ActorBehaviour* caster = ability != nullptr ? ability->Caster() : nullptr;
    const engine::OrthoCamera* camera =
        OwnerWorld() != nullptr ? engine::OrthoCamera::Main(*OwnerWorld()) : nullptr;
    if (caster == nullptr || camera == nullptr) {
        return false;
    }
    // Ahead means along positive x: with the hero at (2, 1) and a cast range of 5, the world point
    // is (7, 1, 0). The ability needs no test of its own here, since the caster was found through
    // it.
    const engine::Vec3 c = caster->Owner()->WorldPosition();
    screenPoint = camera->WorldToScreen({c.x + ability->castRange, c.y, 0.0f});
    return true;
}

}  // namespace game
