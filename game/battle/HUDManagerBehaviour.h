#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/object/Ref.h"
#include "game/battle/HUDBulletMgr.h"
#include "game/battle/HUDWeaponMgr.h"
#include "game/core/Singleton.h"

namespace engine {
class UIRect;
class UIText;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class BuffBarBehaviour;

// The battle screen's overlay: the hero's hit-point bar and number, the ammunition, the
// weapon gallery, the buff bar, the clock, and the game-over and victory dialogs. The first
// dialog to open pauses the game, blocks the stick and darkens the screen; the last to close
// undoes it. Behind the victory dialog the game runs on (the hero's victory pose plays) while
// the stick stays blocked. The pause dialog opens through the same counting. The battle
// controller drives it.
class HUDManagerBehaviour : public Singleton<HUDManagerBehaviour> {
public:
    // The hit-point bar's fill is this wide at full health.
    static constexpr float HP_BAR_WIDTH = 600.0f;
    static constexpr float SLOW_MOTION = 0.25f;

    // Nothing authored: the parts are children with fixed paths.
    static void DescribeFields(engine::FieldList<HUDManagerBehaviour>& f);

    void DisplayHitPoint(float current, float max);
    void DisplayBullets(uint8_t current, uint8_t total);
    void DisplayWeapon(std::string_view weaponName, bool needReload);
    void ToggleDisplayBuff(std::string_view buffId, bool flag);
    void OpenDialog(engine::SceneObject* dlg);
    void HideDialog(engine::SceneObject* dlg);
    void SetTime(std::string_view text);
    void ToggleGameover(bool flag);
    void ToggleVictory(bool flag);
    // Opens or closes the pause dialog. It never opens over the game-over or the victory
    // dialog, which end the battle; the return tells whether it is open afterwards.
    bool TogglePause(bool flag);
    bool PauseShown() const;
    void ToggleSpeed();
    void ButtonClick();

    std::string PlayerName() const;
    void SetPlayerName(std::string_view name);

    engine::Ref<engine::SceneObject> panelOverlay;
    uint8_t countOpenedDialogs = 0;
    engine::Ref<engine::SceneObject> dlgGameover;
    engine::Ref<engine::SceneObject> dlgVictory;
    engine::Ref<engine::SceneObject> dlgPause;
    engine::Ref<engine::UIText> labelPlayerName;
    HUDBulletMgr mgrBullet;
    HUDWeaponMgr mgrWeapon;
    engine::Ref<engine::UIRect> rtrfHpFill;
    engine::Ref<engine::UIText> labelHP;
    engine::Ref<engine::SceneObject> goReloadAbility;
    engine::Ref<BuffBarBehaviour> buffBar;
    engine::Ref<engine::UIText> labelTime;
    engine::Ref<engine::UIText> labelTimeGO;
    engine::Ref<engine::UIText> labelTimeWin;

protected:
    void Construct() override;

private:
    void FindParts();
    void SetTimeScale(float scale) const;
    void DisableStick(bool flag) const;
    void ShowClock(bool shown);

    std::string hpText_;
    bool found_ = false;
};

}  // namespace game
