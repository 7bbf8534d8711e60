/*
 * Holds the player's settings over a key-value store, with vibration and the two volumes cached in
 * members while mutes and timings are read from the store on demand. Initialize must run before
 * the cached values mean anything: it writes defaults into a store without a session entry, then
 * loads the members. Setters update the cache where there is one and write and save only when the
 * stored value differs. Clear empties the store but carries the player's choices across, and
 * ApplyAudio passes volumes and mutes to the sound manager.
 */
#include "game/frontend/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/log/Log.h"
#include "engine/storage/AppDataDir.h"
#include "engine/storage/Files.h"
#include "game/audio/SoundManager.h"
#include "game/core/Helpers.h"

namespace game {

namespace {

std::unique_ptr<engine::SettingsStore> OpenDefaultStore() {
    std::string dir = engine::AppDataDir::Path();
    if (dir.empty()) {
        engine::Log::Error(
            "Settings: no application-data directory; settings are kept in memory for this run");
        return std::make_unique<engine::SettingsStore>();
    }
    return std::make_unique<engine::SettingsStore>(
        engine::Files::Join(dir, PlayerSettings::STORE_FILE_NAME));
}

// The value of a key that holds one of the asked type. The store reads any other type as the
// fallback, so a value that reads the same under two different fallbacks is really there.
std::optional<float> StoredFloat(const engine::SettingsStore& store, const char* key) {
    // With the key missing the two reads give 0 and 1, which differ, so the result is empty; a
    // stored 1 reads as 1 both times and is returned. A NaN is unequal even to itself and so
    // counts as missing too.
    const float a = store.ReadFloat(key, 0.0f);
    return a == store.ReadFloat(key, 1.0f) ? std::optional<float>(a) : std::nullopt;
}

std::optional<int32_t> StoredInt(const engine::SettingsStore& store, const char* key) {
    const int32_t a = store.ReadInt(key, 0);
    return a == store.ReadInt(key, 1) ? std::optional<int32_t>(a) : std::nullopt;
}

std::optional<std::string> StoredString(const engine::SettingsStore& store, const char* key) {
    // An empty name is a real value here: it reads as empty under both fallbacks and is returned,
    // not taken for a missing key.
    std::string a = store.ReadString(key, "a");
    return a == store.ReadString(key, "b") ? std::optional<std::string>(std::move(a))
                                           : std::nullopt;
}

}  // namespace

PlayerSettings& PlayerSettings::Instance() {
    static PlayerSettings settings(OpenDefaultStore());
    return settings;
}

PlayerSettings::PlayerSettings(std::unique_ptr<engine::SettingsStore> store)
    : store_(std::move(store)) {}

void PlayerSettings::Initialize() {
    std::string message;
    // The session entry marks a store that has been set up before. WriteCommonDefaults writes it,
    // so a store that went through Clear still counts as known at the next launch.
    if (store_->Has(LAST_GAME_SESSION)) {
        message = "Last session: " + store_->ReadString(LAST_GAME_SESSION, "Unknown");
    } else {
        WriteCommonDefaults();
        store_->WriteInt(PLAYER_AVATAR, 1);
        store_->Save();
        message = "New game session.";
    }
    engine::Log::Info(message);
    // Only a stored 1 switches vibration on; a missing key, a wrong type or another number reads
    // as off.
    rumbleOn_ = store_->ReadInt(RUMBLE_TOGGLE, 0) == 1;
    soundVolume_ = ReadVolume(SOUND_VOLUME);
    musicVolume_ = ReadVolume(MUSIC_VOLUME);
    ready_ = true;
}

// The player's choices as found before a clear; a missing one holds nothing.
struct PlayerSettings::Choices {
    // A new player choice needs a field here and a line in both ReadChoices and WriteChoices;
    // without them Clear would drop it.
    std::optional<float> musicVolume;
    std::optional<float> soundVolume;
    std::optional<float> soundMuted;
    std::optional<float> musicMuted;
    std::optional<int32_t> rumble;
    std::optional<std::string> playerName;
    std::optional<int32_t> playerAvatar;
};

// The clear runs 0.5 s after every launch. Emptying the whole store there would throw away
// the volumes, mutes, vibration and name the player set, so those are read first and written
// back; only the timings and keys the game no longer knows are gone.
void PlayerSettings::Clear() {
    const Choices choices = ReadChoices();
    // The choices must be read before this line. The measured times go with the rest, so until
    // they are set again StartUpTime and LoadingTime read 0 and the loading bars use 3 s.
    store_->RemoveAll();
    // Defaults go in before the choices so that the choices win: a stored volume of 0.3 is first
    // set to 1 and then back to 0.3. In the reverse order each launch would reset it to 1.
    WriteCommonDefaults();
    WriteChoices(choices);
    store_->Save();
    engine::Log::Info("Settings cleared.");
}

// Values are taken as stored, without clamping; a volume of 1.5 goes back as 1.5 and is brought
// into range by ReadVolume when loaded.
PlayerSettings::Choices PlayerSettings::ReadChoices() const {
    Choices c;
    c.musicVolume = StoredFloat(*store_, MUSIC_VOLUME);
    c.soundVolume = StoredFloat(*store_, SOUND_VOLUME);
    c.soundMuted = StoredFloat(*store_, SOUND_MUTED);
    c.musicMuted = StoredFloat(*store_, MUSIC_MUTED);
    c.rumble = StoredInt(*store_, RUMBLE_TOGGLE);
    c.playerName = StoredString(*store_, PLAYER_NAME);
    c.playerAvatar = StoredInt(*store_, PLAYER_AVATAR);
    return c;
}

void PlayerSettings::WriteChoices(const Choices& c) {
    auto writeFloat = [this](const char* key, const std::optional<float>& v) {
        // An empty choice is skipped, which leaves in place whatever WriteCommonDefaults wrote for
        // that key.
        if (v) {
            store_->WriteFloat(key, *v);
        }
    };
    auto writeInt = [this](const char* key, const std::optional<int32_t>& v) {
        if (v) {
            store_->WriteInt(key, *v);
        }
    };
    writeFloat(MUSIC_VOLUME, c.musicVolume);
    writeFloat(SOUND_VOLUME, c.soundVolume);
    writeFloat(SOUND_MUTED, c.soundMuted);
    writeFloat(MUSIC_MUTED, c.musicMuted);
    writeInt(RUMBLE_TOGGLE, c.rumble);
    writeInt(PLAYER_AVATAR, c.playerAvatar);
    if (c.playerName) {
        store_->WriteString(PLAYER_NAME, *c.playerName);
    }
}

void PlayerSettings::WriteCommonDefaults() {
    store_->WriteFloat(MUSIC_VOLUME, 1.0f);
    store_->WriteFloat(SOUND_VOLUME, 1.0f);
    store_->WriteFloat(SOUND_MUTED, 0.0f);
    store_->WriteFloat(MUSIC_MUTED, 0.0f);
    store_->WriteInt(RUMBLE_TOGGLE, 1);
    store_->WriteString(LAST_GAME_SESSION, Helpers::CurrentTimestamp());
    store_->WriteString(PLAYER_NAME, "");
}

int32_t PlayerSettings::StartUpTime() const {
    return store_->ReadInt(LAST_GAME_STARTUP, 0);
}

void PlayerSettings::SetStartUpTime(int32_t milliseconds) {
    WriteTimeIfChanged(LAST_GAME_STARTUP, milliseconds);
}

int32_t PlayerSettings::LoadingTime() const {
    return store_->ReadInt(LAST_GAME_LOADING, 0);
}

void PlayerSettings::SetLoadingTime(int32_t milliseconds) {
    WriteTimeIfChanged(LAST_GAME_LOADING, milliseconds);
}

float PlayerSettings::ToLoadingSeconds(int32_t milliseconds) {
    if (milliseconds <= 0) {
        milliseconds = DEFAULT_LOADING_MILLISECONDS;
    }
    // The cast comes before the division to keep the fraction: 4500 gives 4.5, where integer
    // division would give 4.
    return static_cast<float>(milliseconds) / 1000.0f;
}

// The store file may have been edited or damaged: a volume is kept within 0..1, and one that
// is not a finite number reads as full volume.
float PlayerSettings::ReadVolume(const char* key) const {
    const float volume = store_->ReadFloat(key, 1.0f);
    // The finite check has to come first, because std::clamp hands a NaN back unchanged. So 1.5
    // gives 1, -0.2 gives 0 and NaN gives 1.
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

bool PlayerSettings::SoundMuted() const {
    // Any stored value other than 0 counts as muted; a missing key counts as not muted.
    return store_->ReadFloat(SOUND_MUTED, 0.0f) != 0.0f;
}

bool PlayerSettings::MusicMuted() const {
    return store_->ReadFloat(MUSIC_MUTED, 0.0f) != 0.0f;
}

void PlayerSettings::SetRumbleOn(bool on) {
    rumbleOn_ = on;
    const int32_t value = on ? 1 : 0;
    // The fallback -1 equals neither 0 nor 1, so a value of the wrong type never passes for
    // unchanged and is overwritten.
    if (store_->Has(RUMBLE_TOGGLE) && store_->ReadInt(RUMBLE_TOGGLE, -1) == value) {
        return;
    }
    store_->WriteInt(RUMBLE_TOGGLE, value);
    store_->Save();
}

void PlayerSettings::SetSoundVolume(float volume) {
    // The member takes the cleaned value even when the store already holds it and nothing is
    // written.
    soundVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    WriteFloatIfChanged(SOUND_VOLUME, soundVolume_);
}

void PlayerSettings::SetMusicVolume(float volume) {
    musicVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    WriteFloatIfChanged(MUSIC_VOLUME, musicVolume_);
}

void PlayerSettings::SetSoundMuted(bool muted) {
    WriteFloatIfChanged(SOUND_MUTED, muted ? 1.0f : 0.0f);
}

void PlayerSettings::SetMusicMuted(bool muted) {
    WriteFloatIfChanged(MUSIC_MUTED, muted ? 1.0f : 0.0f);
}

void PlayerSettings::ApplyAudio(SoundManager* sounds) const {
    if (sounds != nullptr) {
        // The volumes come from the members, which stay 0 until Initialize or a setter runs, while
        // the mutes are read from the store.
        sounds->ApplyPlayerVolumes(musicVolume_, MusicMuted(), soundVolume_, SoundMuted());
    }
}

void PlayerSettings::WriteFloatIfChanged(const char* key, float value) {
    // An empty optional never equals a number, so a missing or wrongly typed key is written even
    // when the new value matches its default.
    if (StoredFloat(*store_, key) == value) {
        return;
    }
    store_->WriteFloat(key, value);
    store_->Save();
}

// A missing key counts as changed, so that a measured 0 is stored too.
void PlayerSettings::WriteTimeIfChanged(const char* key, int32_t milliseconds) {
    if (store_->Has(key) && store_->ReadInt(key, 0) == milliseconds) {
        return;
    }
    store_->WriteInt(key, milliseconds);
    store_->Save();
}

}  // namespace game
