#include "game/frontend/PlayerSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "engine/storage/SettingsStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::SettingsStore;
using game::PlayerSettings;
using testing::Contains;

const char* const kTimestamp = "[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}";

// Settings over a store file in a temporary folder; reopening shows what reached the disk.
class PlayerSettingsTest : public testing::Test {
protected:
    std::unique_ptr<PlayerSettings> Open() {
        return std::make_unique<PlayerSettings>(std::make_unique<SettingsStore>(path_));
    }
    std::vector<std::string> Infos() const { return log_.Messages(engine::Log::Level::INFO); }

    testing_support::TempDir dir_;
    std::string path_ = dir_ / "settings.db";
    testing_support::LogCapture log_;
};

struct StartCase {
    const char* label;
    std::function<void(SettingsStore&)> existing;
    std::string message;
    bool rumble;
    float sound;
    float music;
};

TEST_F(PlayerSettingsTest, InitializeReportsTheSessionAndLoadsTheValues) {
    const StartCase cases[] = {
        {"new installation", [](SettingsStore&) {}, "New game session.", true, 1.0f, 1.0f},
        {"existing installation",
         [](SettingsStore& s) {
             s.WriteString("last_game_session", "2024/01/02 03:04:05");
             s.WriteInt("rumble_toggle", 0);
             s.WriteFloat("sound_volume", 0.25f);
         },
         "Last session: 2024/01/02 03:04:05", false, 0.25f, 1.0f},
        {"session of the wrong type, rumble of another value",
         [](SettingsStore& s) {
             s.WriteInt("last_game_session", 7);
             s.WriteInt("rumble_toggle", 2);
             s.WriteFloat("music_volume", 0.5f);
         },
         "Last session: Unknown", false, 1.0f, 0.5f},
        {"a negative and an infinite volume are brought into 0..1",
         [](SettingsStore& s) {
             s.WriteString("last_game_session", "2024/01/02 03:04:05");
             s.WriteFloat("sound_volume", -3.0f);
             s.WriteFloat("music_volume", std::numeric_limits<float>::infinity());
         },
         "Last session: 2024/01/02 03:04:05", false, 0.0f, 1.0f},
        {"a volume above 1",
         [](SettingsStore& s) {
             s.WriteString("last_game_session", "2024/01/02 03:04:05");
             s.WriteFloat("sound_volume", 7.5f);
         },
         "Last session: 2024/01/02 03:04:05", false, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testing_support::TempDir dir;
        {
            SettingsStore store(dir / "settings.db");
            c.existing(store);
        }
        log_.Clear();
        PlayerSettings settings(std::make_unique<SettingsStore>(dir / "settings.db"));
        EXPECT_FALSE(settings.Ready());

        settings.Initialize();

        EXPECT_THAT(Infos(), Contains(c.message));
        EXPECT_TRUE(settings.Ready());
        EXPECT_EQ(settings.RumbleOn(), c.rumble);
        EXPECT_EQ(settings.SoundVolume(), c.sound);
        EXPECT_EQ(settings.MusicVolume(), c.music);
    }
}

TEST_F(PlayerSettingsTest, NewInstallationSavesTheEightDefaults) {
    Open()->Initialize();

    SettingsStore store(path_);
    EXPECT_EQ(store.ReadFloat("music_volume", -1), 1.0f);
    EXPECT_EQ(store.ReadFloat("sound_volume", -1), 1.0f);
    EXPECT_EQ(store.ReadFloat("sound_muted", -1), 0.0f);
    EXPECT_EQ(store.ReadFloat("music_muted", -1), 0.0f);
    EXPECT_EQ(store.ReadInt("rumble_toggle", -1), 1);
    EXPECT_THAT(store.ReadString("last_game_session"), testing::MatchesRegex(kTimestamp));
    EXPECT_TRUE(store.Has("player_name"));
    EXPECT_EQ(store.ReadString("player_name", "missing"), "");
    EXPECT_EQ(store.ReadInt("player_avatar", -1), 1);
    EXPECT_FALSE(store.Has("last_game_loading"));
    EXPECT_FALSE(store.Has("last_game_startup"));
}

TEST_F(PlayerSettingsTest, ClearWritesDefaultsWithoutAvatarOrTimings) {
    {
        auto settings = Open();
        settings->Initialize();
        settings->SetLoadingTime(2345);
        settings->SetStartUpTime(800);
        settings->Clear();
        EXPECT_EQ(settings->LoadingTime(), 0);
        EXPECT_EQ(settings->StartUpTime(), 0);
        EXPECT_THAT(Infos(), Contains("Settings cleared."));
    }
    SettingsStore store(path_);
    EXPECT_FALSE(store.Has("player_avatar"));
    EXPECT_FALSE(store.Has("last_game_loading"));
    EXPECT_FALSE(store.Has("last_game_startup"));
    for (const char* key : {"music_volume", "sound_volume", "sound_muted", "music_muted",
                            "rumble_toggle", "last_game_session", "player_name"}) {
        EXPECT_TRUE(store.Has(key)) << key;
    }
}

TEST_F(PlayerSettingsTest, TimingSettersSaveChangesAndSkipUnchangedValues) {
    auto settings = Open();
    const SettingsStore& store = settings->Store();
    struct Step {
        std::function<void()> set;
        bool writes;
    };
    const Step steps[] = {
        {[&] { settings->SetLoadingTime(0); }, true},  // missing counts as changed
        {[&] { settings->SetLoadingTime(0); }, false},
        {[&] { settings->SetLoadingTime(1200); }, true},
        {[&] { settings->SetLoadingTime(1200); }, false},
        {[&] { settings->SetStartUpTime(1200); }, true},
        {[&] { settings->SetStartUpTime(1200); }, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        uint64_t before = store.ChangeCount();
        steps[i].set();
        EXPECT_EQ(store.ChangeCount() - before, steps[i].writes ? 1u : 0u) << "step " << i;
        EXPECT_FALSE(store.HasUnsavedWrites()) << "step " << i;
    }
    settings.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->LoadingTime(), 1200);
    EXPECT_EQ(reopened->StartUpTime(), 1200);
}

}  // namespace
