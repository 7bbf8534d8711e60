/*
 * Checks how player settings are read, corrected, cleared and written back, by looking at the
 * store file itself as well as at the getters. The usual path is to prepare a store, close it, run
 * PlayerSettings over the same file, close that, and open the store again to see what was really
 * saved. Initialize loads the values and fills a new installation, Clear drops timings and unknown
 * keys but keeps the player's choices, and the setters skip unchanged values. The change counter
 * of the store makes skipped writes visible.
 */
#include "game/frontend/PlayerSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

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

// The bracket classes and repeat counts need GoogleTest to be built with a full regex library; its
// simple built-in syntax knows neither. MatchesRegex compares the whole string, so extra
// characters around the time fail.
const char* const kTimestamp = "[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}";

// Settings over a store file in a temporary folder; reopening shows what reached the disk.
class PlayerSettingsTest : public testing::Test {
protected:
    // Each call opens the file at path_ anew. Tests let go of the earlier object first, by a block
    // or reset(), so that the new one sees saved values and not shared memory.
    std::unique_ptr<PlayerSettings> Open() {
        return std::make_unique<PlayerSettings>(std::make_unique<SettingsStore>(path_));
    }
    std::vector<std::string> Infos() const { return log_.Messages(engine::Log::Level::INFO); }

    // Must stay before path_, whose initial value is built from it.
    testing_support::TempDir dir_;
    std::string path_ = dir_ / "settings.db";
    testing_support::LogCapture log_;
};

// A store as an earlier run left it, the session message Initialize should log for it, and the
// values it should load.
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
             // With a previous session stored, the message quotes it. The music volume is left out
             // here, and a missing volume loads as 1.
             s.WriteString("last_game_session", "2024/01/02 03:04:05");
             s.WriteInt("rumble_toggle", 0);
             s.WriteFloat("sound_volume", 0.25f);
         },
         "Last session: 2024/01/02 03:04:05", false, 0.25f, 1.0f},
        {"session of the wrong type, rumble of another value",
         [](SettingsStore& s) {
             // The key exists, so this is no new installation, but a number cannot be read as a
             // time and the message says Unknown. A rumble value of 2 loads as off, just as 0
             // does.
             s.WriteInt("last_game_session", 7);
             s.WriteInt("rumble_toggle", 2);
             s.WriteFloat("music_volume", 0.5f);
         },
         "Last session: Unknown", false, 1.0f, 0.5f},
        {"a negative and an infinite volume are brought into 0..1",
         [](SettingsStore& s) {
             // No rumble value is stored in this case and it loads as off, while a new
             // installation, which gets its defaults written, has it on.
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
        // Each case has a folder of its own, so no key of one case reaches the next.
        testing_support::TempDir dir;
        {
            // The block closes the prepared store before PlayerSettings opens the same file.
            SettingsStore store(dir / "settings.db");
            c.existing(store);
        }
        log_.Clear();
        PlayerSettings settings(std::make_unique<SettingsStore>(dir / "settings.db"));
        EXPECT_FALSE(settings.Ready());

        settings.Initialize();

        // Other messages may be logged too; only the presence of this one counts.
        EXPECT_THAT(Infos(), Contains(c.message));
        EXPECT_TRUE(settings.Ready());
        EXPECT_EQ(settings.RumbleOn(), c.rumble);
        EXPECT_EQ(settings.SoundVolume(), c.sound);
        EXPECT_EQ(settings.MusicVolume(), c.music);
    }
}

TEST_F(PlayerSettingsTest, NewInstallationSavesTheEightDefaults) {
    // The temporary object is destroyed at the end of this statement, so the store below opens a
    // file that nothing else holds.
    Open()->Initialize();

    SettingsStore store(path_);
    // The fallback of -1 is never a default value here, so a key that was not written fails the
    // check instead of passing by chance.
    EXPECT_EQ(store.ReadFloat("music_volume", -1), 1.0f);
    EXPECT_EQ(store.ReadFloat("sound_volume", -1), 1.0f);
    EXPECT_EQ(store.ReadFloat("sound_muted", -1), 0.0f);
    EXPECT_EQ(store.ReadFloat("music_muted", -1), 0.0f);
    EXPECT_EQ(store.ReadInt("rumble_toggle", -1), 1);
    EXPECT_THAT(store.ReadString("last_game_session"), testing::MatchesRegex(kTimestamp));
    EXPECT_TRUE(store.Has("player_name"));
    // An empty name is stored on purpose and differs from no name: the fallback would come back if
    // the key were absent.
    EXPECT_EQ(store.ReadString("player_name", "missing"), "");
    EXPECT_EQ(store.ReadInt("player_avatar", -1), 1);
    // Timings are not among the defaults; they appear only once something has been measured.
    EXPECT_FALSE(store.Has("last_game_loading"));
    EXPECT_FALSE(store.Has("last_game_startup"));
}

TEST_F(PlayerSettingsTest, ClearForgetsTheTimingsAndKeepsTheDefaults) {
    {
        auto settings = Open();
        settings->Initialize();
        settings->SetLoadingTime(2345);
        settings->SetStartUpTime(800);
        settings->Clear();
        // A forgotten timing reads as 0, which ToLoadingSeconds in turn treats as never measured.
        EXPECT_EQ(settings->LoadingTime(), 0);
        EXPECT_EQ(settings->StartUpTime(), 0);
        EXPECT_THAT(Infos(), Contains("Settings cleared."));
    }
    SettingsStore store(path_);
    EXPECT_FALSE(store.Has("last_game_loading"));
    EXPECT_FALSE(store.Has("last_game_startup"));
    EXPECT_EQ(store.ReadInt("player_avatar", -1), 1);  // the new installation's avatar stays
    for (const char* key : {"music_volume", "sound_volume", "sound_muted", "music_muted",
                            "rumble_toggle", "last_game_session", "player_name"}) {
        EXPECT_TRUE(store.Has(key)) << key;
    }
}

// What one key holds after a clear of a store that held `before` (nothing: missing).
struct ClearCase {
    const char* label;
    std::function<void(SettingsStore&)> before;
    std::function<void(const SettingsStore&)> after;
};

// The clear runs at every launch: the player's choices survive it, a missing or damaged one
// gets its default, and only what is not the player's goes.
TEST_F(PlayerSettingsTest, ClearKeepsThePlayersChoicesAndFillsOnlyMissingOnes) {
    // A sound volume of 0 and a rumble value of 0 are real choices and must not be taken for
    // missing ones. The avatar is the exception among the player's keys: Clear does not fill it
    // in, whereas Initialize writes 1 for a new installation.
    const ClearCase cases[] = {
        {"music volume chosen", [](SettingsStore& s) { s.WriteFloat("music_volume", 0.3f); },
         [](const SettingsStore& s) { EXPECT_EQ(s.ReadFloat("music_volume", -1), 0.3f); }},
        {"sound volume chosen", [](SettingsStore& s) { s.WriteFloat("sound_volume", 0.0f); },
         [](const SettingsStore& s) { EXPECT_EQ(s.ReadFloat("sound_volume", -1), 0.0f); }},
        {"sound muted", [](SettingsStore& s) { s.WriteFloat("sound_muted", 1.0f); },
         [](const SettingsStore& s) { EXPECT_EQ(s.ReadFloat("sound_muted", -1), 1.0f); }},
        {"music muted", [](SettingsStore& s) { s.WriteFloat("music_muted", 1.0f); },
         [](const SettingsStore& s) { EXPECT_EQ(s.ReadFloat("music_muted", -1), 1.0f); }},
        {"vibration off", [](SettingsStore& s) { s.WriteInt("rumble_toggle", 0); },
         [](const SettingsStore& s) { EXPECT_EQ(s.ReadInt("rumble_toggle", -1), 0); }},
        {"name given", [](SettingsStore& s) { s.WriteString("player_name", "Ольга"); },
         [](const SettingsStore& s) { EXPECT_EQ(s.ReadString("player_name"), "Ольга"); }},
        {"avatar chosen", [](SettingsStore& s) { s.WriteInt("player_avatar", 4); },
         [](const SettingsStore& s) { EXPECT_EQ(s.ReadInt("player_avatar", -1), 4); }},
        {"music volume missing", [](SettingsStore&) {},
         [](const SettingsStore& s) { EXPECT_EQ(s.ReadFloat("music_volume", -1), 1.0f); }},
        {"vibration missing", [](SettingsStore&) {},
         [](const SettingsStore& s) { EXPECT_EQ(s.ReadInt("rumble_toggle", -1), 1); }},
        {"name missing", [](SettingsStore&) {},
         [](const SettingsStore& s) {
             EXPECT_TRUE(s.Has("player_name"));
             EXPECT_EQ(s.ReadString("player_name", "missing"), "");
         }},
        {"avatar missing stays missing", [](SettingsStore&) {},
         [](const SettingsStore& s) { EXPECT_FALSE(s.Has("player_avatar")); }},
        {"volume of the wrong type gets the default",
         [](SettingsStore& s) { s.WriteString("sound_volume", "loud"); },
         [](const SettingsStore& s) { EXPECT_EQ(s.ReadFloat("sound_volume", -1), 1.0f); }},
        {"vibration of the wrong type gets the default",
         [](SettingsStore& s) { s.WriteFloat("rumble_toggle", 0.0f); },
         [](const SettingsStore& s) { EXPECT_EQ(s.ReadInt("rumble_toggle", -1), 1); }},
        {"timings go", [](SettingsStore& s) { s.WriteInt("last_game_loading", 4500); },
         [](const SettingsStore& s) { EXPECT_FALSE(s.Has("last_game_loading")); }},
        {"a key the game does not know goes",
         [](SettingsStore& s) { s.WriteInt("old_feature_flag", 3); },
         [](const SettingsStore& s) { EXPECT_FALSE(s.Has("old_feature_flag")); }},
        {"the session time is renewed",
         [](SettingsStore& s) { s.WriteString("last_game_session", "2001/01/01 00:00:00"); },
         [](const SettingsStore& s) {
             // Both checks are needed: the first shows that the old time was replaced, the second
             // that a well-formed time took its place.
             EXPECT_NE(s.ReadString("last_game_session"), "2001/01/01 00:00:00");
             EXPECT_THAT(s.ReadString("last_game_session"), testing::MatchesRegex(kTimestamp));
         }},
    };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.label);
        testing_support::TempDir dir;
        {
            SettingsStore store(dir / "settings.db");
            c.before(store);
        }
        {
            PlayerSettings settings(std::make_unique<SettingsStore>(dir / "settings.db"));
            // Clear runs without Initialize before it, so the result comes from the store's
            // contents alone and not from defaults written at start-up.
            settings.Clear();
        }
        SettingsStore reopened(dir / "settings.db");
        c.after(reopened);
    }
}

// A launch after the player lowered the music and switched vibration off: the clear at
// start-up keeps both, and the next launch's settings load them.
TEST_F(PlayerSettingsTest, ChoicesSurviveTheClearOfEveryLaunch) {
    {
        auto settings = Open();
        settings->Initialize();
        settings->Clear();
    }
    {
        // Written straight to the store while no PlayerSettings has it open, standing for choices
        // made between two launches.
        SettingsStore store(path_);
        store.WriteFloat("music_volume", 0.25f);
        store.WriteInt("rumble_toggle", 0);
    }
    // Two rounds are needed: the first shows that the values load, and only the second reads what
    // the Clear of a launch with these choices has left.
    for (int launch = 0; launch < 2; ++launch) {
        auto settings = Open();
        settings->Initialize();
        EXPECT_EQ(settings->MusicVolume(), 0.25f) << "launch " << launch;
        EXPECT_FALSE(settings->RumbleOn()) << "launch " << launch;
        settings->Clear();
    }
}

TEST(PlayerSettingsSecondsTest, LoadingTimesKeepTheirFraction) {
    const struct {
        int32_t milliseconds;
        float seconds;
    } cases[] = {
        {4500, 4.5f}, {2345, 2.345f}, {999, 0.999f}, {1, 0.001f}, {0, 3.0f},  // never measured
        {-250, 3.0f},                                                         // a damaged store
    };
    // 2345 ms must give 2.345 s, where whole-number division would give 2. Even 1 ms is kept as
    // 0.001 s; only zero and negative times fall back to 3 s.
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(PlayerSettings::ToLoadingSeconds(c.milliseconds), c.seconds)
            << c.milliseconds << " ms";
    }
    PlayerSettings settings(std::make_unique<SettingsStore>());
    settings.SetLoadingTime(4500);
    settings.SetStartUpTime(1250);
    EXPECT_FLOAT_EQ(settings.LoadingSeconds(), 4.5f);
    EXPECT_FLOAT_EQ(settings.StartUpSeconds(), 1.25f);
}

TEST_F(PlayerSettingsTest, TimingSettersSaveChangesAndSkipUnchangedValues) {
    auto settings = Open();
    const SettingsStore& store = settings->Store();
    struct Step {
        std::function<void()> set;
        bool writes;
    };
    // The steps build on each other, so their order matters. The first 0 is written although
    // LoadingTime() reads 0 for a missing key, because the comparison is with what is stored and
    // not with what the getter returns.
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
        // The difference is taken per step, so a write too many or too few is pinned to the setter
        // call that made it.
        EXPECT_EQ(store.ChangeCount() - before, steps[i].writes ? 1u : 0u) << "step " << i;
        // Each setter saves at once; nothing may wait for a later save.
        EXPECT_FALSE(store.HasUnsavedWrites()) << "step " << i;
    }
    settings.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->LoadingTime(), 1200);
    EXPECT_EQ(reopened->StartUpTime(), 1200);
}

// The pause dialog's choices: what each setter is given, what it keeps and what a reopened
// store holds. An unchanged value writes nothing.
struct ChoiceCase {
    const char* name;
    float given;
    float kept;
};

TEST_F(PlayerSettingsTest, VolumesAreHeldWithinRangeStoredAndAnUnchangedOneWritesNothing) {
    const ChoiceCase cases[] = {
        {"within", 0.25f, 0.25f}, {"above", 1.5f, 1.0f}, {"below", -0.2f, 0.0f},
        {"not a number", std::nanf(""), 1.0f},
    };
    // The cases share one file, so each starts from the volume the last one kept: 1 by default,
    // then 0.25, 1 and 0. Every expected value differs from the one before it, so a setter that
    // ignored its argument would be caught, also for the value that is not a number, which goes
    // from 0 to 1.
    for (const ChoiceCase& c : cases) {
        {
            auto settings = Open();
            settings->Initialize();
            settings->SetMusicVolume(c.given);
            settings->SetSoundVolume(c.given);
            EXPECT_FLOAT_EQ(settings->MusicVolume(), c.kept) << c.name;
            // Counted after the first setting, so that giving the corrected value again must add
            // nothing. For 1.5 that is setting 1 over a stored 1.
            const uint64_t writes = settings->Store().ChangeCount();
            settings->SetMusicVolume(c.kept);
            settings->SetSoundVolume(c.kept);
            EXPECT_EQ(settings->Store().ChangeCount(), writes) << c.name;
        }
        auto reopened = Open();
        // Initialize is needed before reading the volumes, as it is what loads them from the
        // store.
        reopened->Initialize();
        EXPECT_FLOAT_EQ(reopened->MusicVolume(), c.kept) << c.name;
        EXPECT_FLOAT_EQ(reopened->SoundVolume(), c.kept) << c.name;
    }
}

TEST_F(PlayerSettingsTest, MutesAndVibrationAreStoredUnderTheirKeysInTheirTypes) {
    {
        auto settings = Open();
        settings->Initialize();
        EXPECT_FALSE(settings->MusicMuted());
        EXPECT_FALSE(settings->SoundMuted());
        settings->SetMusicMuted(true);
        settings->SetSoundMuted(true);
        settings->SetRumbleOn(false);
        // Taken after the three real changes; the repeats below must leave it as it is.
        const uint64_t writes = settings->Store().ChangeCount();
        settings->SetRumbleOn(false);
        settings->SetMusicMuted(true);
        EXPECT_EQ(settings->Store().ChangeCount(), writes);
    }
    SettingsStore store(path_);
    // The two mutes are stored as floats, 1 for muted, while the vibration is an integer.
    // Initialize and Clear read the keys in these types, so the setters must write the same ones.
    EXPECT_EQ(store.ReadFloat("music_muted", -1), 1.0f);
    EXPECT_EQ(store.ReadFloat("sound_muted", -1), 1.0f);
    EXPECT_EQ(store.ReadInt("rumble_toggle", -1), 0);
}

}  // namespace
