/*
 * Wires the pause dialog's widgets to actions and lets keys and a controller reach the same
 * actions through a focused item. Whether the dialog is open is not stored here: the HUD manager
 * holds that state, and it is read and changed through it. A changed setting goes from the widget
 * to the player settings and, for audio, on to the sound manager; opening the dialog copies the
 * stored values back into the widgets. FindParts has to run before the widgets are used, so both
 * Construct and Open call it.
 */
#include "game/battle/PauseMenuBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/data/FieldList.h"
#include "engine/scene/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIScrollbar.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GameplayBehaviour.h"
#include "game/battle/HUDManagerBehaviour.h"
#include "game/core/SceneObjectExtensions.h"
#include "game/frontend/PlayerSettings.h"

namespace game {

namespace {

using PauseItem = PauseMenuBehaviour::Item;

// Left to right, in the same order as the enum from RESUME on, because Navigate turns a focused
// button into an index here by subtracting RESUME.
constexpr PauseItem kPauseButtons[] = {PauseItem::RESUME, PauseItem::RESTART, PauseItem::TITLE};

// Relies on the buttons being the last entries of Item; an entry added after them would count as a
// button.
bool IsPauseButton(PauseItem item) {
    return item >= PauseItem::RESUME;
}

// Rows from the top; the buttons share the last one.
int PauseRowOf(PauseItem item) {
    // The first three items have enum values equal to their rows: VIBRATION is 2 and sits in row
    // 2, while RESTART is 4 but shares row 3.
    return IsPauseButton(item) ? 3 : static_cast<int>(item);
}

}  // namespace

void PauseMenuBehaviour::DescribeFields(engine::FieldList<PauseMenuBehaviour>&) {}

void PauseMenuBehaviour::Construct() {
    FindParts();
}

// Also run by the first key press, which may come before this behaviour's first frame.
void PauseMenuBehaviour::FindParts() {
    if (found_) {
        return;
    }
    // Set before the search, so a part that is missing now is not looked for again and listeners
    // are added once. A second pass would make one click act twice, and a toggle would undo
    // itself.
    found_ = true;
    engine::SceneObject* root = Owner();
    hud_ = root->FindComponent<HUDManagerBehaviour>();
    dialog_ = root->Find(PATH_DIALOG);
    auto* pause =
        SceneObjectExtensions::GetSafeComponent<engine::UIButton>(root->Find(PATH_BUTTON_PAUSE));
    BindButton(pause, &PauseMenuBehaviour::TogglePause);
    engine::SceneObject* dialog = dialog_.Get();
    // The pause button lies outside the dialog and is bound already; the rest is looked up under
    // the dialog, so without it there is nothing more to bind.
    if (dialog == nullptr) {
        return;
    }
    BindButton(Button(PATH_RESUME), &PauseMenuBehaviour::Resume);
    BindButton(Button(PATH_RESTART), &PauseMenuBehaviour::Restart);
    BindButton(Button(PATH_TITLE), &PauseMenuBehaviour::BackToTitle);
    BindButton(Button(PATH_MUSIC_MUTE), &PauseMenuBehaviour::ToggleMusicMute);
    BindButton(Button(PATH_SOUND_MUTE), &PauseMenuBehaviour::ToggleSoundMute);
    BindButton(Button(PATH_VIBRATION), &PauseMenuBehaviour::ToggleVibration);
    musicSlider_ = SceneObjectExtensions::GetSafeComponent<engine::UIScrollbar>(
        dialog->Find(PATH_MUSIC_SLIDER));
    soundSlider_ = SceneObjectExtensions::GetSafeComponent<engine::UIScrollbar>(
        dialog->Find(PATH_SOUND_SLIDER));
    BindSlider(musicSlider_.Get(), &PauseMenuBehaviour::SetMusicVolume);
    BindSlider(soundSlider_.Get(), &PauseMenuBehaviour::SetSoundVolume);
}

engine::UIScrollbar* PauseMenuBehaviour::MusicSlider() const {
    return musicSlider_.Get();
}

engine::UIScrollbar* PauseMenuBehaviour::SoundSlider() const {
    return soundSlider_.Get();
}

engine::UIButton* PauseMenuBehaviour::Button(const char* pathInDialog) const {
    const engine::SceneObject* dialog = dialog_.Get();
    return dialog != nullptr ? SceneObjectExtensions::GetSafeComponent<engine::UIButton>(
                                   dialog->Find(pathInDialog))
                             : nullptr;
}

// A widget of the HUD calls back only while this behaviour lives.
void PauseMenuBehaviour::BindButton(engine::UIButton* button,
                                    void (PauseMenuBehaviour::*action)()) {
    // A layout without this widget just leaves the action unbound.
    if (button == nullptr) {
        return;
    }
    engine::Ref<PauseMenuBehaviour> self(this);
    button->AddClickListener([self, action] {
        if (PauseMenuBehaviour* menu = self.Get()) {
            (menu->*action)();
        }
    });
}

void PauseMenuBehaviour::BindSlider(engine::UIScrollbar* slider,
                                    void (PauseMenuBehaviour::*action)(float)) {
    if (slider == nullptr) {
        return;
    }
    engine::Ref<PauseMenuBehaviour> self(this);
    slider->AddValueListener([self, action](float value) {
        PauseMenuBehaviour* menu = self.Get();
        if (menu != nullptr && !menu->showing_) {
            (menu->*action)(value);
        }
    });
}

HUDManagerBehaviour* PauseMenuBehaviour::Hud() const {
    return hud_.Get();
}

// Reads and writes of the settings in this class go through here, so the first one initializes
// them if needed, a replaced instance included.
PlayerSettings& PauseMenuBehaviour::Settings() const {
    PlayerSettings& settings = settings_ != nullptr ? *settings_ : PlayerSettings::Instance();
    // A battle started without the launcher (a developer stage) has not read them yet.
    if (!settings.Ready()) {
        settings.Initialize();
    }
    return settings;
}

void PauseMenuBehaviour::TogglePause() {
    if (IsOpen()) {
        Resume();
    } else {
        Open();
    }
}

bool PauseMenuBehaviour::Open() {
    FindParts();
    HUDManagerBehaviour* hud = Hud();
    // An open dialog reports true without a second click sound and without moving the focus.
    if (hud == nullptr || IsOpen()) {
        return IsOpen();
    }
    // The HUD manager can refuse; then no sound is played and neither the widgets nor the focus
    // change.
    if (!hud->TogglePause(true)) {
        return false;
    }
    Click();
    ShowSettings();
    // Also clears the highlight left on the part that was focused when the dialog last closed.
    Focus(Item::RESUME);
    return true;
}

// Does nothing when the dialog is closed, so Restart and BackToTitle can call it unconditionally.
// Their click sound comes from here too.
void PauseMenuBehaviour::Resume() {
    if (HUDManagerBehaviour* hud = Hud(); hud != nullptr && IsOpen()) {
        Click();
        hud->TogglePause(false);
    }
}

bool PauseMenuBehaviour::IsOpen() const {
    const HUDManagerBehaviour* hud = Hud();
    return hud != nullptr && hud->PauseShown();
}

void PauseMenuBehaviour::Restart() {
    Resume();
    if (GameplayBehaviour* battle = OwnerWorld()->FindFirst<GameplayBehaviour>()) {
        battle->RestartGame();
    }
}

void PauseMenuBehaviour::BackToTitle() {
    Resume();
    if (GameplayBehaviour* battle = OwnerWorld()->FindFirst<GameplayBehaviour>()) {
        battle->GotoMain();
    }
}

// --- Keys and controller -------------------------------------------------------------------

void PauseMenuBehaviour::Navigate(int x, int y, bool confirm) {
    if (!IsOpen()) {
        return;
    }
    // A vertical step takes precedence over a horizontal one in the same call. A confirm is
    // handled afterwards, so it acts on the newly focused item.
    if (y != 0) {
        // Moves one row whatever the size of y, and stops at the ends: from SOUND in row 1, y = 1
        // gives row 2, VIBRATION.
        const int row = std::clamp(PauseRowOf(focus_) + (y > 0 ? 1 : -1), 0, 3);
        // Coming from above, the button row is entered at RESUME. Pressing down on a button clamps
        // back to row 3 and keeps that button, so TITLE stays TITLE.
        Focus(row == 3 ? (IsPauseButton(focus_) ? focus_ : Item::RESUME) : static_cast<Item>(row));
    } else if (x != 0) {
        if (focus_ == Item::MUSIC) {
            StepVolume(musicSlider_.Get(), x);
        } else if (focus_ == Item::SOUND) {
            StepVolume(soundSlider_.Get(), x);
        } else if (IsPauseButton(focus_)) {
            // Place within the button row: from RESTART, 4 - 3 + 1 = 2 selects TITLE, and a
            // further step right gives 3, which is clamped back to 2.
            const int at = static_cast<int>(focus_) - static_cast<int>(Item::RESUME) + x;
            Focus(kPauseButtons[std::clamp(at, 0, 2)]);
        }
    }
    if (confirm) {
        Choose();
    }
}

// Tenths from where the slider stands, so a dragged volume steps on from its own place.
void PauseMenuBehaviour::StepVolume(engine::UIScrollbar* slider, int steps) {
    if (slider != nullptr) {
        // Rounds to the nearest tenth before stepping: 0.34 becomes 3 tenths, and one step right
        // gives 0.4. Setting the slider runs its listener, which stores and applies the volume, so
        // nothing more is needed here.
        const float tenths = std::round(slider->Value() / VOLUME_STEP) + static_cast<float>(steps);
        slider->SetValue(tenths * VOLUME_STEP);
    }
}

// On the two volume rows a confirm switches the mute; the volume itself changes with left and
// right.
void PauseMenuBehaviour::Choose() {
    switch (focus_) {
        case Item::MUSIC:
            ToggleMusicMute();
            break;
        case Item::SOUND:
            ToggleSoundMute();
            break;
        case Item::VIBRATION:
            ToggleVibration();
            break;
        case Item::RESUME:
            Resume();
            break;
        case Item::RESTART:
            Restart();
            break;
        case Item::TITLE:
            BackToTitle();
            break;
    }
}

engine::SceneObject* PauseMenuBehaviour::FocusNode(Item item) const {
    // Indexed by Item, so the order must match the enum. The first three name whole rows rather
    // than the slider or button inside them.
    static constexpr const char* kPaths[] = {"MusicVolume", "SoundVolume", "Vibration",
                                             PATH_RESUME,   PATH_RESTART,  PATH_TITLE};
    const engine::SceneObject* dialog = dialog_.Get();
    const engine::SceneObject* part =
        dialog != nullptr ? dialog->Find(kPaths[static_cast<size_t>(item)]) : nullptr;
    return part != nullptr ? part->FindChild(FOCUS_NAME) : nullptr;
}

// The old highlight goes off before the new one comes on; in the other order, focusing the current
// item again would leave it dark. The focus moves even where a part has no highlight node.
void PauseMenuBehaviour::Focus(Item item) {
    if (engine::SceneObject* old = FocusNode(focus_)) {
        old->SetActive(false);
    }
    focus_ = item;
    if (engine::SceneObject* now = FocusNode(focus_)) {
        now->SetActive(true);
    }
}

// --- Settings -------------------------------------------------------------------------------

void PauseMenuBehaviour::ShowSettings() {
    PlayerSettings& settings = Settings();
    // Setting a slider notifies its listener, which checks this flag. Without it, opening the
    // dialog would write the stored volumes straight back and apply the audio again.
    showing_ = true;
    if (engine::UIScrollbar* music = musicSlider_.Get()) {
        music->SetValue(settings.MusicVolume());
    }
    if (engine::UIScrollbar* sound = soundSlider_.Get()) {
        sound->SetValue(settings.SoundVolume());
    }
    showing_ = false;
    ShowCheck(PATH_MUSIC_MUTE, settings.MusicMuted());
    ShowCheck(PATH_SOUND_MUTE, settings.SoundMuted());
    ShowCheck(PATH_VIBRATION, settings.RumbleOn());
}

void PauseMenuBehaviour::ShowCheck(const char* pathInDialog, bool on) const {
    const engine::UIButton* button = Button(pathInDialog);
    engine::SceneObject* check =
        button != nullptr ? button->Owner()->FindChild(CHECK_NAME) : nullptr;
    if (check != nullptr) {
        check->SetActive(on);
    }
}

// Stores and applies the volume but does not move the slider; a direct caller has to do that
// separately.
void PauseMenuBehaviour::SetMusicVolume(float volume) {
    Settings().SetMusicVolume(volume);
    ApplyAudio();
}

void PauseMenuBehaviour::SetSoundVolume(float volume) {
    Settings().SetSoundVolume(volume);
    ApplyAudio();
}

void PauseMenuBehaviour::ToggleMusicMute() {
    PlayerSettings& settings = Settings();
    settings.SetMusicMuted(!settings.MusicMuted());
    ShowCheck(PATH_MUSIC_MUTE, settings.MusicMuted());
    // Applied before the click, so the click is played under the new setting. ToggleSoundMute
    // keeps the same order.
    ApplyAudio();
    Click();
}

void PauseMenuBehaviour::ToggleSoundMute() {
    PlayerSettings& settings = Settings();
    settings.SetSoundMuted(!settings.SoundMuted());
    ShowCheck(PATH_SOUND_MUTE, settings.SoundMuted());
    ApplyAudio();
    Click();
}

void PauseMenuBehaviour::ToggleVibration() {
    PlayerSettings& settings = Settings();
    settings.SetRumbleOn(!settings.RumbleOn());
    ShowCheck(PATH_VIBRATION, settings.RumbleOn());
    Click();
}

void PauseMenuBehaviour::ApplyAudio() const {
    engine::World* world = OwnerWorld();
    // The manager is looked up on each call, and null is passed on when the stage has none.
    Settings().ApplyAudio(world != nullptr ? world->FindFirst<SoundManager>() : nullptr);
}

// The HUD's click, without the complaint of a stage that has no sound manager.
void PauseMenuBehaviour::Click() const {
    engine::World* world = OwnerWorld();
    if (SoundManager* sounds = world != nullptr ? world->FindFirst<SoundManager>() : nullptr) {
        sounds->Play(SoundManager::ID::CLICK);
    }
}

}  // namespace game
