/*
 * Checks how the sound manager starts, cross-fades, pauses, resumes and stops music, how it sets
 * volumes and mutes, and what it writes to the game log. Each fixture test calls the manager,
 * steps the world so that the fades advance, then reads the track's state and its audio source.
 * The world's clock drives both fades and play positions, so expected values follow from the
 * number of frames stepped. The last test builds the placeholder manager in a world of its own and
 * checks its clips.
 */
#include "game/audio/SoundManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/World.h"
#include "game/audio/GameLogTail.h"
#include "game/audio/MusicBehaviour.h"
#include "game/audio/PlaceholderSounds.h"

namespace {

using game::MusicBehaviour;
using game::SoundManager;
using testing::ElementsAre;
using testing::IsSupersetOf;
using STATE = MusicBehaviour::STATE;
using TRACK = SoundManager::TRACK_ID;

// At 1000 mono samples a second, one sample lasts a millisecond: 0.2 s makes 200 samples, all zero
// and therefore silent.
std::shared_ptr<const engine::AudioClip> SilentClip(const char* name, double seconds) {
    std::string error;
    return engine::AudioClip::Create(
        name, 1000, 1, std::vector<int16_t>(static_cast<size_t>(seconds * 1000)), error);
}

// A sound manager with four silent tracks of 60 s (the game-over one plays once, the others
// loop) and a click, on a null backend whose clock is the world's real time. The game is
// paused throughout: every fade must run on unscaled time.
class SoundManagerTest : public testing::Test {
protected:
    // The world must stay declared before the audio system, which takes it on construction and
    // reads its time through the lambda. Members are destroyed in reverse order, so the world also
    // outlives that clock.
    engine::World world;
    engine::AudioSystem audio{world, std::make_unique<engine::NullAudioBackend>(
                                         [this] { return world.Time().UnscaledTimePrecise(); })};
    SoundManager* manager = nullptr;
    // As a member this is made before the constructor body runs, so anything the set-up logged
    // would also appear in Lines().
    audio_test::GameLogTail log;

    SoundManagerTest() {
        engine::SceneObject* root = world.CreateObject("Audio");
        engine::SceneObject* musics = world.CreateObject("Musics", root);
        AddTrack(musics, "Title", true);
        AddTrack(musics, "Selection", true);
        AddTrack(musics, "Action", true);
        AddTrack(musics, "Gameover", false);
        engine::SceneObject* sounds = world.CreateObject("Sounds", root);
        world.CreateObject("Click", sounds)
            ->AddComponent<engine::AudioSource>()
            ->SetClip(SilentClip("click", 0.2));
        manager = root->AddComponent<SoundManager>();
        // Scaled time stops before the first step, which is why a test can later expect Time() to
        // be exactly 0.
        world.Time().SetTimeScale(0.0f);
        // The step comes between adding the components and Initialize, so that they have been
        // through a frame when the manager is initialized.
        world.Step();
        manager->Initialize();
    }

    void AddTrack(engine::SceneObject* musics, const char* name, bool loop) {
        engine::SceneObject* node = world.CreateObject(name, musics);
        auto* source = node->AddComponent<engine::AudioSource>();
        source->SetClip(SilentClip(name, 60.0));
        source->SetLooping(loop);
        node->AddComponent<MusicBehaviour>();
    }

    // Dereferences the manager's pointer, so the id must be one of the four tracks built in the
    // constructor.
    MusicBehaviour& Track(TRACK id) { return *manager->Track(id); }
    engine::AudioSource& Source(TRACK id) { return *Track(id).Music(); }

    void RunSeconds(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a quotient that lands just below a whole
        // number loses no frame. With a step of 1/60 s, 1.05 s gives 63 frames.
        const int frames = static_cast<int>(seconds / world.Time().FixedStep() + 0.5);
        for (int i = 0; i < frames; ++i) {
            world.Step();
        }
    }
    // Frames until the track leaves its fade, at most `limit`.
    int FramesUntilSettled(TRACK id, int limit = 1000) {
        // Returns 0 if the track is not fading at the call. A fade that never ends gives back
        // `limit` instead of hanging the test, so callers that ignore the count must check the
        // state afterwards.
        int frames = 0;
        while (frames < limit &&
               (Track(id).State() == STATE::FADE_IN || Track(id).State() == STATE::FADE_OUT)) {
            world.Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(SoundManagerTest, SetsItselfUpAsThePersistentManager) {
    EXPECT_EQ(SoundManager::Instance(), manager);
    // The constructor named this object "Audio"; the manager renames its own object and moves it
    // to the persistent scene.
    EXPECT_EQ(manager->Owner()->Name(), "SoundManager");
    EXPECT_EQ(manager->Owner()->OwnerScene(), world.PersistentScene());
    for (TRACK id : {TRACK::TITLE, TRACK::LOBBY, TRACK::MAIN, TRACK::GAMEOVER}) {
        ASSERT_NE(manager->Track(id), nullptr);
    }
    EXPECT_EQ(manager->Track(TRACK::LOBBY)->Owner()->Name(), "Selection");
    EXPECT_NE(manager->Sound(SoundManager::ID::CLICK), nullptr);
}

TEST_F(SoundManagerTest, ChangingTrackCrossFadesOnRealTimeWhilePaused) {
    manager->PlayMusic(TRACK::LOBBY, false);
    RunSeconds(1.0);
    ASSERT_TRUE(Track(TRACK::LOBBY).IsPlaying());

    manager->PlayMusic(TRACK::MAIN, true);
    EXPECT_EQ(Track(TRACK::LOBBY).State(), STATE::FADE_OUT);
    // The new track starts silent and is already the playing music, while the old one is still
    // fading out.
    EXPECT_EQ(Source(TRACK::MAIN).Volume(), 0.0f);
    EXPECT_EQ(manager->PlayingMusic(), &Track(TRACK::MAIN));

    RunSeconds(1.0);
    // A fade moves the volume by 0.5 a second, so after one second both tracks meet at 0.5, one
    // falling from 1 and the other rising from 0.
    EXPECT_NEAR(Source(TRACK::LOBBY).Volume(), 0.5f, 1e-4f);
    EXPECT_NEAR(Source(TRACK::MAIN).Volume(), 0.5f, 1e-4f);

    // One more second completes the fades; the extra 0.05 s keeps rounding in the last frame from
    // leaving one unfinished.
    RunSeconds(1.05);
    EXPECT_EQ(Track(TRACK::LOBBY).State(), STATE::IDLE);
    EXPECT_FALSE(Source(TRACK::LOBBY).IsPlaying());
    // A paused source is not playing either, so this check is what shows that the old track was
    // stopped and cannot be resumed.
    EXPECT_FALSE(Source(TRACK::LOBBY).IsPaused());
    EXPECT_TRUE(Track(TRACK::MAIN).IsPlaying());
    EXPECT_EQ(Source(TRACK::MAIN).Volume(), 1.0f);
    EXPECT_TRUE(Source(TRACK::MAIN).IsPlaying());
    EXPECT_EQ(world.Time().Time(), 0.0f);
}

TEST_F(SoundManagerTest, FadeInLastsTheTrackVolumeOverTheFadeSpeed) {
    struct Case {
        float volume;
        double seconds;
    };
    // The expected time is the volume divided by 0.5 a second: 0.3 takes 0.6 s, 1.0 takes 2 s, and
    // 0 has nothing to climb.
    for (const Case& c : {Case{0.3f, 0.6}, Case{1.0f, 2.0}, Case{0.0f, 0.0}}) {
        SCOPED_TRACE(c.volume);
        Track(TRACK::MAIN).SetVolume(c.volume);
        // From the second case on the track is already playing, and the fade must still start at
        // zero: going from 0.3 to 1.0 would take only 1.4 s, not 2 s.
        manager->PlayMusic(TRACK::MAIN, true);
        const double took = FramesUntilSettled(TRACK::MAIN) * world.Time().FixedStep();
        // Fades end on whole frames, so the measured time may be off by one frame; the extra half
        // absorbs rounding.
        EXPECT_NEAR(took, c.seconds, 1.5 * world.Time().FixedStep());
        EXPECT_TRUE(Track(TRACK::MAIN).IsPlaying());
        EXPECT_EQ(Source(TRACK::MAIN).Volume(), c.volume);
    }
}

TEST_F(SoundManagerTest, PauseThenResumeContinuesFromThePausedPosition) {
    manager->PlayMusic(TRACK::MAIN, false);
    RunSeconds(3.0);
    manager->PauseMusic();
    FramesUntilSettled(TRACK::MAIN);
    ASSERT_TRUE(Source(TRACK::MAIN).IsPaused());
    const double pausedAt = Source(TRACK::MAIN).PlayPosition();
    // The source keeps playing while it fades out: 3 s before the pause plus the 2 s fade make 5
    // s.
    EXPECT_NEAR(pausedAt, 5.0, 0.05);
    // Pausing keeps the track as the playing music, which gives ResumeMusic something to return
    // to; StopMusic clears it.
    EXPECT_EQ(manager->PlayingMusic(), &Track(TRACK::MAIN));

    RunSeconds(4.0);
    EXPECT_DOUBLE_EQ(Source(TRACK::MAIN).PlayPosition(), pausedAt);

    manager->ResumeMusic();
    EXPECT_TRUE(Source(TRACK::MAIN).IsPlaying());
    EXPECT_EQ(Track(TRACK::MAIN).State(), STATE::FADE_IN);
    // The position moves on from where it was held, but the volume climbs from zero again and is
    // at 0.5 after one second.
    RunSeconds(1.0);
    EXPECT_NEAR(Source(TRACK::MAIN).PlayPosition(), pausedAt + 1.0, 0.05);
    EXPECT_NEAR(Source(TRACK::MAIN).Volume(), 0.5f, 1e-4f);
}

TEST_F(SoundManagerTest, StopEndsTheTrackAndLeavesNothingToResume) {
    manager->PlayMusic(TRACK::MAIN, false);
    RunSeconds(1.0);
    manager->StopMusic();
    // The manager lets go of the track at once, although its fade-out still has to run.
    EXPECT_EQ(manager->PlayingMusic(), nullptr);
    FramesUntilSettled(TRACK::MAIN);
    EXPECT_FALSE(Source(TRACK::MAIN).IsPlaying());
    EXPECT_FALSE(Source(TRACK::MAIN).IsPaused());

    // A second tail starts here, so it holds only what the three calls below write. With no
    // current track they must change nothing and log nothing.
    audio_test::GameLogTail after;
    manager->ResumeMusic();
    manager->PauseMusic();
    manager->StopMusic();
    RunSeconds(0.5);
    EXPECT_EQ(Track(TRACK::MAIN).State(), STATE::IDLE);
    EXPECT_FALSE(Source(TRACK::MAIN).IsPlaying());
    EXPECT_TRUE(after.Lines().empty());
}

TEST_F(SoundManagerTest, AskingForTheCurrentTrackAgainRestartsIt) {
    manager->PlayMusic(TRACK::LOBBY, false);
    RunSeconds(2.0);
    manager->PlayMusic(TRACK::LOBBY, false);
    EXPECT_TRUE(Track(TRACK::LOBBY).IsPlaying());
    // Without a restart the position would be about 2 s.
    EXPECT_LT(Source(TRACK::LOBBY).PlayPosition(), 0.05);
}

TEST_F(SoundManagerTest, MusicOffMutesEveryTrackButTheTitle) {
    manager->SetMusicOn(false);
    EXPECT_FALSE(manager->MusicOn());
    EXPECT_FALSE(Source(TRACK::TITLE).IsMuted());
    for (TRACK id : {TRACK::LOBBY, TRACK::MAIN, TRACK::GAMEOVER}) {
        EXPECT_TRUE(Source(id).IsMuted());
    }
    manager->SetMusicOn(true);
    for (TRACK id : {TRACK::LOBBY, TRACK::MAIN, TRACK::GAMEOVER}) {
        EXPECT_FALSE(Source(id).IsMuted());
    }
}

TEST_F(SoundManagerTest, OneShotTrackFadesOutTwoSecondsBeforeItsEnd) {
    manager->PlayMusic(TRACK::GAMEOVER, false);
    manager->PlayMusic(TRACK::TITLE, false);  // the title track loops
    manager->PlayMusic(TRACK::GAMEOVER, false);
    Source(TRACK::TITLE).SetPlayPosition(59.5);
    // The clip lasts 60 s, so 2.5 s remain and the first step must not start the fade. Another
    // 0.55 s leaves about 1.93 s, inside the two-second window.
    Source(TRACK::GAMEOVER).SetPlayPosition(57.5);
    world.Step();
    EXPECT_TRUE(Track(TRACK::GAMEOVER).IsPlaying());
    RunSeconds(0.55);
    EXPECT_EQ(Track(TRACK::GAMEOVER).State(), STATE::FADE_OUT);
    // This fade ends in a stop, not in a pause.
    EXPECT_FALSE(Track(TRACK::GAMEOVER).PauseOnly());
    FramesUntilSettled(TRACK::GAMEOVER);
    EXPECT_FALSE(Source(TRACK::GAMEOVER).IsPlaying());
    EXPECT_FALSE(Track(TRACK::GAMEOVER).HasEnded());  // stopped by the fade, not by its end
}

TEST_F(SoundManagerTest, TrackThatPlayedToItsEndHasEnded) {
    // Started on the source itself and not through PlayMusic, so that the clip runs out instead of
    // being faded: 59.9 s plus 0.2 s passes the end at 60 s.
    Source(TRACK::GAMEOVER).Play();
    Source(TRACK::GAMEOVER).SetPlayPosition(59.9);
    RunSeconds(0.2);
    EXPECT_TRUE(Track(TRACK::GAMEOVER).HasEnded());
    // A track that was never started is not playing either, but that must not count as ended.
    EXPECT_FALSE(Track(TRACK::LOBBY).HasEnded());
}

TEST_F(SoundManagerTest, VolumesComeFromTheSettingsAndStayInRange) {
    // The first value goes to the music tracks, the second to the sounds.
    manager->UpdateSettings(0.4f, 0.7f);
    for (TRACK id : {TRACK::TITLE, TRACK::LOBBY, TRACK::MAIN, TRACK::GAMEOVER}) {
        EXPECT_EQ(Track(id).Volume(), 0.4f);
        EXPECT_EQ(Source(id).Volume(), 0.4f);
    }
    EXPECT_EQ(manager->Sound(SoundManager::ID::CLICK)->Volume(), 0.7f);

    // A track louder than a source can play would never finish fading in.
    Track(TRACK::MAIN).SetVolume(1.5f);
    EXPECT_EQ(Track(TRACK::MAIN).Volume(), 1.0f);
    manager->PlayMusic(TRACK::MAIN, true);
    // The limit turns an endless fade into a failure of the next check.
    FramesUntilSettled(TRACK::MAIN, 200);
    EXPECT_TRUE(Track(TRACK::MAIN).IsPlaying());
}

TEST_F(SoundManagerTest, SoundsOfOtherPartsPlayAtFullVolume) {
    auto* shot = world.CreateObject("Shot")->AddComponent<engine::AudioSource>();
    shot->SetClip(SilentClip("shot", 1.0));
    shot->SetVolume(0.2f);
    shot->SetMuted(true);
    manager->PlaySound(shot);
    EXPECT_TRUE(shot->IsPlaying());
    EXPECT_EQ(shot->Volume(), 1.0f);
    EXPECT_FALSE(shot->IsMuted());
    // A null source is accepted and ignored.
    manager->PlaySound(nullptr);
}

TEST_F(SoundManagerTest, PlayByIdUsesTheManagersOwnSources) {
    auto* warn = world.CreateObject("Warn")->AddComponent<engine::AudioSource>();
    warn->SetClip(SilentClip("warn", 1.0));
    // The fixture builds only the click, so the warning sound is set by hand.
    manager->sndWarn = warn;
    manager->Play(SoundManager::ID::WARN);
    manager->Play(SoundManager::ID::CLICK);
    manager->Play(SoundManager::ID::BUTTON);  // not set in this scene
    // An id given as a bare number must be ignored like one without a source.
    manager->Play(static_cast<SoundManager::ID>(9));
    EXPECT_TRUE(warn->IsPlaying());
    EXPECT_TRUE(manager->Sound(SoundManager::ID::CLICK)->IsPlaying());
}

TEST_F(SoundManagerTest, MusicChangesAreWrittenToTheGameLog) {
    manager->PlayMusic(TRACK::LOBBY, false);
    manager->PlayMusic(TRACK::MAIN, true);
    // Slightly longer than the 2 s fades, so that both closing lines are written before the pause.
    RunSeconds(2.1);
    manager->PauseMusic();
    RunSeconds(2.1);
    manager->ResumeMusic();
    // No frame runs after the resume, so neither a "faded in" line nor a second "faded out" line
    // for `Action` can follow.
    manager->StopMusic();
    // ElementsAre wants exactly these lines in this order, so an added, missing or reworded log
    // message fails here.
    EXPECT_THAT(
        log.Lines(),
        ElementsAre("MusicBehaviour: Play music track: Selection",
                    "SoundManager: Start music `Selection`", "SoundManager: Start music `Action`",
                    "MusicBehaviour: Track `Selection` faded out (and stopped).",
                    "MusicBehaviour: Track `Action` faded in.",
                    "SoundManager: Pause music `Action`",
                    "MusicBehaviour: Track `Action` faded out (and paused).",
                    "SoundManager: Resume music `Action`", "SoundManager: Stop music `Action`"));
}

TEST(PlaceholderSoundsTest, BuildsAManagerWhoseTracksAndSoundsAllHaveClips) {
    engine::World world;
    SoundManager* manager = game::PlaceholderSounds::BuildSoundManager(world);
    world.Step();
    manager->Initialize();
    for (TRACK id : {TRACK::TITLE, TRACK::LOBBY, TRACK::MAIN, TRACK::GAMEOVER}) {
        ASSERT_NE(manager->Track(id), nullptr);
        const engine::AudioSource* source = manager->Track(id)->Music();
        ASSERT_NE(source, nullptr);
        // With a two-second window this asks for more than 4 s, which leaves room for a full
        // fade-in before a closing fade begins.
        EXPECT_GT(source->ClipLength(), 2.0 * MusicBehaviour::NEAR_END_SECONDS);
        EXPECT_EQ(source->IsLooping(), id != TRACK::GAMEOVER);
    }
    for (auto id : {SoundManager::ID::BUTTON, SoundManager::ID::CLICK, SoundManager::ID::TICK,
                    SoundManager::ID::WARN}) {
        ASSERT_NE(manager->Sound(id), nullptr);
        EXPECT_GT(manager->Sound(id)->ClipLength(), 0.0);
        EXPECT_LT(manager->Sound(id)->ClipLength(), 1.0);
    }
}

}  // namespace
