#pragma once

#include <cstdint>

#include "engine/object/Ref.h"
#include "game/core/BehaviourBase.h"

namespace engine {
class SceneObject;
class UIButton;
class UIScrollbar;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class HUDManagerBehaviour;
class PlayerSettings;

// The battle's pause dialog, on the HUD's own node beside the HUD manager, whose dialog
// counting pauses the game and blocks the stick while it is open. The HUD's pause button, Esc
// and a controller's Start open it; Esc or Start again, or its resume button, close it. It
// also restarts the battle or leaves for the title, and holds the player's sound settings:
// music and sound volume sliders with their mutes and the vibration flag, each stored in the
// settings and handed to the sound manager the moment it changes.
//
// Keys and a controller work it through a focus (each focusable part shows its child "Focus"
// while focused): up and down go through the rows (music, sound, vibration, the buttons), left
// and right set a volume in tenths or go along the buttons, and confirm mutes, flips the
// vibration or presses the button. It opens with the focus on resume.
class PauseMenuBehaviour : public BehaviourBase {
public:
    enum class Item : int32_t { MUSIC, SOUND, VIBRATION, RESUME, RESTART, TITLE };
    static constexpr float VOLUME_STEP = 0.1f;
    static constexpr const char* FOCUS_NAME = "Focus";

    // Paths under the HUD's node.
    static constexpr const char* PATH_BUTTON_PAUSE = "TopBar/ButtonPause";
    static constexpr const char* PATH_DIALOG = "DialogPause";
    // Paths under the dialog. A toggle is a button whose child "Check" shows while it is on.
    static constexpr const char* PATH_RESUME = "ButtonResume";
    static constexpr const char* PATH_RESTART = "ButtonRestart";
    static constexpr const char* PATH_TITLE = "ButtonTitle";
    static constexpr const char* PATH_MUSIC_SLIDER = "MusicVolume/Slider";
    static constexpr const char* PATH_MUSIC_MUTE = "MusicVolume/ButtonMute";
    static constexpr const char* PATH_SOUND_SLIDER = "SoundVolume/Slider";
    static constexpr const char* PATH_SOUND_MUTE = "SoundVolume/ButtonMute";
    static constexpr const char* PATH_VIBRATION = "Vibration/ButtonToggle";
    static constexpr const char* CHECK_NAME = "Check";

    // Nothing authored: the parts are children with fixed paths.
    static void DescribeFields(engine::FieldList<PauseMenuBehaviour>& f);

    // What the pause key does: opens the dialog when it is closed, resumes when it is open.
    void TogglePause();
    // Opens the dialog showing the stored settings; not over the game-over or victory dialog.
    // Returns whether it is open.
    bool Open();
    void Resume();
    bool IsOpen() const;
    // The dialog closes first, so the battle or the title starts at normal speed.
    void Restart();
    void BackToTitle();

    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);
    void ToggleMusicMute();
    void ToggleSoundMute();
    void ToggleVibration();

    // One frame of keys on the open dialog: steps right (x) and down (y), and a confirm.
    void Navigate(int x, int y, bool confirm);
    Item Focused() const { return focus_; }

    engine::UIScrollbar* MusicSlider() const;
    engine::UIScrollbar* SoundSlider() const;
    engine::UIButton* Button(const char* pathInDialog) const;

    // The settings written to; the application-wide instance unless replaced (tests).
    void UseSettings(PlayerSettings* settings) { settings_ = settings; }

protected:
    void Construct() override;

private:
    void FindParts();
    void BindButton(engine::UIButton* button, void (PauseMenuBehaviour::*action)());
    void BindSlider(engine::UIScrollbar* slider, void (PauseMenuBehaviour::*action)(float));
    void ShowSettings();
    void ShowCheck(const char* pathInDialog, bool on) const;
    void ApplyAudio() const;
    void Focus(Item item);
    void Choose();
    void StepVolume(engine::UIScrollbar* slider, int steps);
    engine::SceneObject* FocusNode(Item item) const;
    void Click() const;
    HUDManagerBehaviour* Hud() const;
    PlayerSettings& Settings() const;

    engine::Ref<HUDManagerBehaviour> hud_;
    engine::Ref<engine::SceneObject> dialog_;
    engine::Ref<engine::UIScrollbar> musicSlider_;
    engine::Ref<engine::UIScrollbar> soundSlider_;
    PlayerSettings* settings_ = nullptr;
    Item focus_ = Item::RESUME;
    bool found_ = false;
    // While the sliders are set from the stored values, their listeners store nothing.
    bool showing_ = false;
};

}  // namespace game
