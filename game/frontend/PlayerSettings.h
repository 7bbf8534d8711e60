#pragma once

#include <cstdint>
#include <memory>

#include "engine/storage/SettingsStore.h"

namespace game {

class SoundManager;

// The only owner of the persistent settings store: it knows every key, its type and its
// default, writes the defaults for a new installation, and keeps the measured start-up and
// loading times that size the loading bars. Every write is followed by a save.
class PlayerSettings {
public:
    static constexpr const char* LAST_GAME_SESSION = "last_game_session";
    static constexpr const char* MUSIC_VOLUME = "music_volume";
    static constexpr const char* SOUND_VOLUME = "sound_volume";
    static constexpr const char* SOUND_MUTED = "sound_muted";
    static constexpr const char* MUSIC_MUTED = "music_muted";
    static constexpr const char* RUMBLE_TOGGLE = "rumble_toggle";
    static constexpr const char* PLAYER_NAME = "player_name";
    static constexpr const char* PLAYER_AVATAR = "player_avatar";
    static constexpr const char* LAST_GAME_LOADING = "last_game_loading";
    static constexpr const char* LAST_GAME_STARTUP = "last_game_startup";
    // The store's file in the application-data directory.
    static constexpr const char* STORE_FILE_NAME = "settings.db";

    // The one instance, created on first use over the store file in the application-data
    // directory (kept in memory when there is none).
    static PlayerSettings& Instance();

    explicit PlayerSettings(std::unique_ptr<engine::SettingsStore> store);
    PlayerSettings(const PlayerSettings&) = delete;
    PlayerSettings& operator=(const PlayerSettings&) = delete;

    // Reports the previous session (or writes the defaults of a new installation) on the
    // engine log and loads the three values below.
    void Initialize();
    // Runs at every launch: forgets the measured timings and anything else stored, keeps what
    // the player chose (volumes, mutes, vibration, name, avatar) and writes the defaults only
    // where such a key is missing or holds a value of the wrong type.
    void Clear();

    bool Ready() const { return ready_; }
    void SetReady(bool ready) { ready_ = ready; }
    bool RumbleOn() const { return rumbleOn_; }
    float SoundVolume() const { return soundVolume_; }
    float MusicVolume() const { return musicVolume_; }
    bool SoundMuted() const;
    bool MusicMuted() const;

    // The player's choices from the pause dialog. Each is stored and saved at once (nothing is
    // written when the value is unchanged); volumes are held within 0..1.
    void SetRumbleOn(bool on);
    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume);
    void SetSoundMuted(bool muted);
    void SetMusicMuted(bool muted);
    // Hands the stored volumes and mutes to the sound manager; nothing without one.
    void ApplyAudio(SoundManager* sounds) const;

    // Milliseconds, 0 when never measured. Setting an unchanged value writes nothing.
    int32_t StartUpTime() const;
    void SetStartUpTime(int32_t milliseconds);
    int32_t LoadingTime() const;
    void SetLoadingTime(int32_t milliseconds);

    // The same times in seconds with their fraction (4500 ms is 4.5 s), for the simulated
    // loading bars; a time never measured (0, or a damaged negative value) gives 3 s.
    static constexpr int32_t DEFAULT_LOADING_MILLISECONDS = 3000;
    float StartUpSeconds() const { return ToLoadingSeconds(StartUpTime()); }
    float LoadingSeconds() const { return ToLoadingSeconds(LoadingTime()); }
    static float ToLoadingSeconds(int32_t milliseconds);

    const engine::SettingsStore& Store() const { return *store_; }

private:
    // The defaults written by both a new installation and a clear.
    void WriteCommonDefaults();
    // Writes the player's chosen values back after the store was emptied; defaults in between.
    struct Choices;
    Choices ReadChoices() const;
    void WriteChoices(const Choices& choices);
    void WriteTimeIfChanged(const char* key, int32_t milliseconds);
    void WriteFloatIfChanged(const char* key, float value);
    float ReadVolume(const char* key) const;

    bool ready_ = false;
    bool rumbleOn_ = false;
    float soundVolume_ = 0.0f;
    float musicVolume_ = 0.0f;
    std::unique_ptr<engine::SettingsStore> store_;
};

}  // namespace game
