/*
 * Looks up the overlay's parts by path and passes the battle's values on to them. Public calls
 * that write to a part run FindParts first, directly or through their caller, so they work before
 * Construct has run. The pause, game-over and victory dialogs share OpenDialog and HideDialog,
 * whose counter decides when the time scale, the stick and the dark overlay change. A part that is
 * missing from the scene is skipped without disturbing the others.
 */
#include "game/battle/HUDManagerBehaviour.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/app/AppInfo.h"
#include "engine/data/FieldList.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "game/audio/SoundManager.h"
#include "game/battle/BuffBarBehaviour.h"
#include "game/control/QuickControlBehaviour.h"

namespace game {

namespace {

template <class C>
C* ComponentAt(engine::SceneObject* node, std::string_view path) {
    // A null node or a missing child gives null, so lookups can be chained on a dialog that may
    // not exist.
    engine::SceneObject* child = node != nullptr ? node->Find(path) : nullptr;
    return child != nullptr ? child->FindComponent<C>() : nullptr;
}

void SetText(const engine::Ref<engine::UIText>& label, std::string_view text) {
    if (engine::UIText* t = label.Get()) {
        t->SetText(text);
    }
}

}  // namespace

void HUDManagerBehaviour::DescribeFields(engine::FieldList<HUDManagerBehaviour>&) {}

void HUDManagerBehaviour::Construct() {
    SetInstance(this);
    FindParts();
}

// Also run by the first display, which the battle controller may send before this
// behaviour's first frame.
void HUDManagerBehaviour::FindParts() {
    // The lookup runs once, even if some parts were missing; children added or renamed later are
    // not picked up.
    if (found_) {
        return;
    }
    found_ = true;
    engine::SceneObject* root = Owner();
    panelOverlay = root->Find("DialogOverlay");
    if (auto* version = ComponentAt<engine::UIText>(panelOverlay.Get(), "LabelVersion")) {
        version->SetText(engine::AppInfo::Version());
    }
    dlgGameover = root->Find("DialogGameover");
    dlgVictory = root->Find("DialogVictory");
    dlgPause = root->Find("DialogPause");
    labelPlayerName = ComponentAt<engine::UIText>(root, "TopBar/CharacterUI/CharacterName");
    mgrBullet = HUDBulletMgr(root->Find("TopBar/CharacterUI/AmmoInfo"));
    mgrWeapon = HUDWeaponMgr(root->Find("TopBar/WeaponBar/WeaponGallery"));
    rtrfHpFill = ComponentAt<engine::UIRect>(root, "TopBar/CharacterUI/HitpointBar/FillMask");
    labelHP = ComponentAt<engine::UIText>(root, "TopBar/CharacterUI/HitpointBar/Number");
    goReloadAbility = root->Find("SkillPane/ButtonReload");
    buffBar = ComponentAt<BuffBarBehaviour>(root, "TopBar/CharacterUI/BuffBar");
    labelTime = ComponentAt<engine::UIText>(root, "TopBar/LabelTime");
    labelTimeGO = ComponentAt<engine::UIText>(dlgGameover.Get(), "LabelTime");
    labelTimeWin = ComponentAt<engine::UIText>(dlgVictory.Get(), "LabelTime");
}

void HUDManagerBehaviour::DisplayHitPoint(float current, float max) {
    FindParts();
    if (engine::UIRect* fill = rtrfHpFill.Get()) {
        // 50 of 200 hit points give 50 / 200 * 600 = 150 units. A maximum of zero or less empties
        // the bar instead of dividing by it.
        const float width = max > 0.0f ? current / max * HP_BAR_WIDTH : 0.0f;
        fill->SetSizeDelta({width, fill->SizeDelta().y});
    }
    hpText_.clear();
    // Both numbers are rounded down, so 99.9 reads 99 and a hero with 0.4 left reads 0.
    fmt::format_to(std::back_inserter(hpText_), "{}/{}", static_cast<int64_t>(std::floor(current)),
                   static_cast<int64_t>(std::floor(max)));
    SetText(labelHP, hpText_);
}

void HUDManagerBehaviour::DisplayBullets(uint8_t current, uint8_t total) {
    FindParts();
    mgrBullet.Display(current, total);
}

void HUDManagerBehaviour::DisplayWeapon(std::string_view weaponName, bool needReload) {
    FindParts();
    mgrWeapon.Display(weaponName);
    if (engine::SceneObject* reload = goReloadAbility.Get()) {
        reload->SetActive(needReload);
    }
}

void HUDManagerBehaviour::ToggleDisplayBuff(std::string_view buffId, bool flag) {
    FindParts();
    if (BuffBarBehaviour* bar = buffBar.Get()) {
        bar->ToggleBuff(buffId, flag);
    }
}

void HUDManagerBehaviour::SetTimeScale(float scale) const {
    if (engine::World* world = OwnerWorld()) {
        world->Time().SetTimeScale(scale);
    }
}

void HUDManagerBehaviour::DisableStick(bool flag) const {
    if (QuickControlBehaviour* stick = QuickControlBehaviour::Instance()) {
        stick->DisableInput(flag);
    }
}

void HUDManagerBehaviour::OpenDialog(engine::SceneObject* dlg) {
    // A dialog that is already active must not be counted again, or the count would never return
    // to zero and the game would stay paused.
    if (dlg == nullptr || dlg->IsActiveSelf()) {
        return;
    }
    FindParts();
    dlg->SetActive(true);
    // Only the step from 0 to 1 pauses; a second dialog just raises the count to 2.
    if (countOpenedDialogs++ == 0) {
        SetTimeScale(0.0f);
        DisableStick(true);
        if (engine::SceneObject* overlay = panelOverlay.Get()) {
            overlay->SetActive(true);
        }
    }
}

void HUDManagerBehaviour::HideDialog(engine::SceneObject* dlg) {
    if (dlg == nullptr || !dlg->IsActiveSelf()) {
        return;
    }
    dlg->SetActive(false);
    // The counter is unsigned, so lowering it from 0 would wrap to 255 and later dialogs would no
    // longer pause the game.
    if (countOpenedDialogs == 0) {
        return;  // opened behind this manager's back: nothing of ours to undo
    }
    // The old value 1 means this was the last open dialog. Closing one of two leaves the pause,
    // the stick and the overlay as they are.
    if (countOpenedDialogs-- == 1) {
        if (engine::SceneObject* overlay = panelOverlay.Get()) {
            overlay->SetActive(false);
        }
        DisableStick(false);
        SetTimeScale(1.0f);
    }
}

void HUDManagerBehaviour::SetTime(std::string_view text) {
    // The same text goes to the clock and both ending dialogs, so whichever dialog opens already
    // holds the latest time.
    FindParts();
    SetText(labelTime, text);
    SetText(labelTimeGO, text);
    SetText(labelTimeWin, text);
}

// Does not look the parts up itself, so callers run FindParts first.
void HUDManagerBehaviour::ShowClock(bool shown) {
    if (engine::UIText* clock = labelTime.Get()) {
        clock->Owner()->SetActive(shown);
    }
}

void HUDManagerBehaviour::ToggleGameover(bool flag) {
    FindParts();
    ShowClock(!flag);
    if (flag) {
        // Closing the pause dialog first takes the count from 1 to 0 and opening the ending takes
        // it back to 1. Time resumes and stops again within this call, and the game ends up paused
        // with one dialog counted.
        HideDialog(dlgPause.Get());
        OpenDialog(dlgGameover.Get());
    } else {
        HideDialog(dlgGameover.Get());
    }
}

void HUDManagerBehaviour::ToggleVictory(bool flag) {
    FindParts();
    ShowClock(!flag);
    if (flag) {
        HideDialog(dlgPause.Get());
        OpenDialog(dlgVictory.Get());
    } else {
        HideDialog(dlgVictory.Get());
    }
    // Has to come after OpenDialog, which has just set the scale to 0. The stick and the overlay
    // are left alone, as only HideDialog gives those back.
    SetTimeScale(1.0f);
}

bool HUDManagerBehaviour::TogglePause(bool flag) {
    FindParts();
    engine::SceneObject* pause = dlgPause.Get();
    if (pause == nullptr) {
        return false;
    }
    if (!flag) {
        HideDialog(pause);
        return false;
    }
    for (const auto& ending : {dlgGameover, dlgVictory}) {
        if (const engine::SceneObject* dlg = ending.Get(); dlg != nullptr && dlg->IsActiveSelf()) {
            // An ending is on show, so the pause dialog is not opened and its present state is
            // returned.
            return pause->IsActiveSelf();
        }
    }
    OpenDialog(pause);
    return true;
}

bool HUDManagerBehaviour::PauseShown() const {
    // Being const, this cannot run the lookup; before the parts are found it answers false.
    const engine::SceneObject* pause = dlgPause.Get();
    return pause != nullptr && pause->IsActiveSelf();
}

void HUDManagerBehaviour::ToggleSpeed() {
    engine::World* world = OwnerWorld();
    if (world != nullptr) {
        // Normal speed drops to 0.25; any other scale returns to 1.
        world->Time().SetTimeScale(world->Time().TimeScale() == 1.0f ? SLOW_MOTION : 1.0f);
    }
}

void HUDManagerBehaviour::ButtonClick() {
    if (SoundManager* sounds = SoundManager::Instance()) {
        sounds->Play(SoundManager::ID::CLICK);
    }
}

std::string HUDManagerBehaviour::PlayerName() const {
    // The label is the only place the name is kept, so without the label the name is empty.
    const engine::UIText* label = labelPlayerName.Get();
    return label != nullptr ? label->Text() : std::string();
}

void HUDManagerBehaviour::SetPlayerName(std::string_view name) {
    FindParts();
    SetText(labelPlayerName, name);
}

}  // namespace game
