#pragma once

#include <optional>

#include "engine/math/Vec2.h"
#include "engine/object/Ref.h"
#include "game/control/ControlKeyMap.h"
#include "game/core/BehaviourBase.h"

namespace engine {
class Input;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class AbilityItemBehaviour;
class PlayerManager;

// The keyboard and a game controller playing through the on-screen controls, so every way
// of playing takes the same path: a walk pushes the stick (the same "Move" and "Stop"), the
// ability keys press the pane's buttons, the jump key clicks the jump button while it is
// usable, and the weapon keys step the weapon through the player manager on this object.
//
// An aimed ability pressed from a key aims at the mouse pointer and follows it; from a
// controller it aims straight ahead of the hero at its cast range. A press of the same key, a
// click or a touch casts; Esc (or Back) cancels; another ability key moves the aim there.
// Esc with no aim to cancel, and a controller's Start, open or close the pause dialog; while it
// is open the arrows, the d-pad and the confirm keys work it.
class DeviceControlBehaviour : public BehaviourBase {
public:
    // Nothing authored.
    static void DescribeFields(engine::FieldList<DeviceControlBehaviour>& f);

    // The button aimed from a key or a controller button, or null.
    AbilityItemBehaviour* Aiming() const;

protected:
    void Construct() override;
    void Tick() override;

private:
    const engine::Input* InputState() const;
    void DriveWalk(const engine::Input& input);
    // Toggles the pause dialog on the pause key; true when it did.
    bool HandlePauseKey(const engine::Input& input, bool aimCancels);
    void NavigatePause(const engine::Input& input);
    void PressSlot(const engine::Input& input, int slot);
    void FollowAim(const engine::Input& input);
    bool ClickedThisFrame(const engine::Input& input) const;
    // Where a controller aims: the point ahead of the hero at the ability's cast range.
    bool AheadOfHero(const AbilityItemBehaviour& item, engine::Vec2& screenPoint) const;
    // Whether this frame's ability press came from a controller button.
    static bool FromPad(const engine::Input& input);

    engine::Ref<PlayerManager> player_;
    engine::Ref<AbilityItemBehaviour> aiming_;
    bool aimFollowsPointer_ = false;
    bool walking_ = false;
    ControlKeyMap::Walk lastWalk_;
};

}  // namespace game
