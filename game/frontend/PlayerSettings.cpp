#include "game/frontend/PlayerSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/storage/AppDataDir.h"
#include "engine/storage/Files.h"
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

}  // namespace

PlayerSettings& PlayerSettings::Instance() {
    static PlayerSettings settings(OpenDefaultStore());
    return settings;
}

PlayerSettings::PlayerSettings(std::unique_ptr<engine::SettingsStore> store)
    : store_(std::move(store)) {}

void PlayerSettings::Initialize() {
    std::string message;
    if (store_->Has(LAST_GAME_SESSION)) {
        message = "Last session: " + store_->ReadString(LAST_GAME_SESSION, "Unknown");
    } else {
        WriteCommonDefaults();
        store_->WriteInt(PLAYER_AVATAR, 1);
        store_->Save();
        message = "New game session.";
    }
    engine::Log::Info(message);
    rumbleOn_ = store_->ReadInt(RUMBLE_TOGGLE, 0) == 1;
    soundVolume_ = ReadVolume(SOUND_VOLUME);
    musicVolume_ = ReadVolume(MUSIC_VOLUME);
    ready_ = true;
}

void PlayerSettings::Clear() {
    store_->RemoveAll();
    WriteCommonDefaults();
    store_->Save();
    engine::Log::Info("Settings cleared.");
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

// The store file may have been edited or damaged: a volume is kept within 0..1, and one that
// is not a finite number reads as full volume.
float PlayerSettings::ReadVolume(const char* key) const {
    const float volume = store_->ReadFloat(key, 1.0f);
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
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
