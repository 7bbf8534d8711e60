/*
 * Checks audio sources against a null backend whose clock is a plain variable, so playback time
 * moves only when a test assigns it and no test waits. A source answers for its position and state
 * right after the clock is changed, while finished voices are cleaned up in World::Step; several
 * tests therefore look both before and after a step. The remaining tests cover the volume that
 * reaches the backend, the warnings for a source that cannot play, and the validation of raw
 * samples.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

std::shared_ptr<const AudioClip> SilentClip(const char* name, double seconds) {
    std::string error;
    auto clip = AudioClip::Create(name, 1000, 1,
                                  std::vector<int16_t>(static_cast<size_t>(seconds * 1000)), error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// A speaker with a two-second clip on a null backend whose clock the test moves by hand.
class AudioSourceTest : public ::testing::Test {
protected:
    // Read by the backend's clock through the captured this, so an assignment takes effect at the
    // next query.
    double now = 0.0;
    World world;
    // The audio system takes ownership in the next member. This raw pointer stays so that tests
    // can ask the backend about its voices, and it must not be deleted here.
    NullAudioBackend* backend = new NullAudioBackend([this] { return now; });
    AudioSystem audio{world, std::unique_ptr<AudioBackend>(backend)};
    // Calls a method that uses the world, so it has to come after it in the order of declaration.
    // The audio system is also in place by then.
    AudioSource* source = MakeSource("Speaker", 2.0);

    AudioSource* MakeSource(const char* name, double seconds) {
        auto* s = world.CreateObject(name)->AddComponent<AudioSource>();
        s->SetClip(SilentClip(name, seconds));
        return s;
    }
};

TEST_F(AudioSourceTest, PositionFollowsRealTimeAndHoldsWhilePaused) {
    source->Play();
    now = 0.5;
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 0.5);
    EXPECT_TRUE(source->IsPlaying());

    source->Pause();
    now = 1.5;
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 0.5);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());

    source->Unpause();
    now = 2.0;
    // The second spent paused does not count: 0.5 played before the pause plus 2.0 - 1.5 = 0.5
    // after it.
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 1.0);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, GameTimeScaleDoesNotSlowPlayback) {
    world.Time().SetTimeScale(0.0f);
    source->Play();
    now = 1.25;
    world.Step();
    // With a time scale of 0 the game stands still during the step, yet the sound has advanced by
    // the full 1.25 seconds of the backend's clock.
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 1.25);
}

TEST_F(AudioSourceTest, OneShotEndsAtItsLengthAndPlayRestartsIt) {
    source->Play();
    now = 2.5;
    // No step has run yet, so the source must work out from the clock that 2.5 is past its 2
    // seconds, and hold the position at the end.
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 2.0);
    world.Step();  // the backend reaps the finished voice
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->IsPaused());
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 2.0);

    source->Play();
    now = 2.75;
    EXPECT_TRUE(source->IsPlaying());
    // Counted from the new start at 2.5, so 2.75 - 2.5 = 0.25.
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 0.25);
}

TEST_F(AudioSourceTest, LoopWrapsAndEndsOnceLoopIsTurnedOff) {
    source->SetLooping(true);
    source->Play();
    now = 4.5;
    world.Step();
    EXPECT_TRUE(source->IsPlaying());
    // Two full rounds of 2 seconds are taken off: 4.5 - 4.0 = 0.5.
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 0.5);

    source->SetLooping(false);
    now = 5.0;
    // Turning the loop off lets the current round finish rather than stopping at once. That round
    // began at 4.0, so it ends at 6.0, and the end point itself counts as no longer playing.
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 1.0);
    now = 6.0;
    EXPECT_FALSE(source->IsPlaying());
    source->SetLooping(true);  // too late for this run: it has ended
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 2.0);
    world.Step();
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 2.0);
}

TEST_F(AudioSourceTest, StopRewindsAndLeavesNothingToUnpause) {
    source->Play();
    now = 1.0;
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 0.0);

    // After a stop there is no voice to act on, so both calls must leave the source neither
    // playing nor paused.
    source->Unpause();
    source->Pause();
    now = 1.5;
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->IsPaused());
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 0.0);
}

TEST_F(AudioSourceTest, PlayPositionSeeksOrSetsTheNextStart) {
    source->SetPlayPosition(1.5);
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 1.5);
    source->Play();
    now = 0.25;
    // The offset set before Play counts as the start: 1.5 + 0.25 = 1.75.
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 1.75);

    source->SetPlayPosition(0.5);
    now = 0.5;
    // The seek happened with the clock at 0.25, so a further 0.25 has passed: 0.5 + 0.25 = 0.75.
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 0.75);

    source->Pause();
    source->SetPlayPosition(9.0);  // clamped to the clip
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 2.0);
    source->SetPlayPosition(-1.0);
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 0.0);
    // Seeking while paused moves the position without resuming playback.
    EXPECT_TRUE(source->IsPaused());

    // A start offset is used once; the following Play starts from the beginning.
    source->Stop();
    source->SetPlayPosition(1.0);
    source->Play();
    // The clock has not moved between the two calls, so a position of 0 can only mean that the
    // first Play used up the offset.
    source->Play();
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 0.0);
}

TEST_F(AudioSourceTest, VolumeAndMuteReachTheVoice) {
    source->SetVolume(0.4f);
    source->Play();
    // Has to be asked after Play, which is what starts the voice.
    const VoiceId voice = backend->LastStarted();
    EXPECT_FLOAT_EQ(backend->Gain(voice), 0.4f);

    source->SetMuted(true);
    EXPECT_FLOAT_EQ(backend->Gain(voice), 0.0f);
    // A volume set while muted is remembered by the source but must not reach the voice until the
    // mute ends.
    source->SetVolume(0.8f);
    EXPECT_FLOAT_EQ(backend->Gain(voice), 0.0f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
    source->SetMuted(false);
    EXPECT_FLOAT_EQ(backend->Gain(voice), 0.8f);
    source->SetVolume(1.7f);
    // Values above 1 are cut to 1, so 1.7 reads back as 1.0.
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    EXPECT_TRUE(source->IsPlaying());  // mute silences, it does not stop
}

TEST_F(AudioSourceTest, DisablingOrChangingTheClipStops) {
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    source->SetEnabled(true);

    source->Play();
    now = 0.5;
    source->SetClip(SilentClip("other", 3.0));
    EXPECT_FALSE(source->IsPlaying());
    // The length follows the new clip at once, and the position returns to 0 instead of keeping
    // the 0.5 reached in the old one.
    EXPECT_DOUBLE_EQ(source->ClipLength(), 3.0);
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 0.0);
}

TEST_F(AudioSourceTest, AnEndedSourceIsNotFooledByTheVoiceThatReusesItsSlot) {
    source->Play();
    now = 3.0;
    // The step releases the finished voice, so the source started next may be given the same place
    // in the backend.
    world.Step();
    AudioSource* other = MakeSource("Other", 10.0);
    other->Play();
    now = 4.0;
    EXPECT_TRUE(other->IsPlaying());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 2.0);
    // The old source still remembers the voice it once had. Stopping it must not reach the one now
    // playing for the other source.
    source->Stop();
    EXPECT_TRUE(other->IsPlaying());
}

TEST(AudioSourceSetup, PlayWithoutClipOrAudioSystemLogsOnceAndStaysSilent) {
    testing_support::LogCapture log;
    World world;
    auto* noSystem = world.CreateObject("NoSystem")->AddComponent<AudioSource>();
    noSystem->SetClip(SilentClip("clip", 1.0));
    // Played twice on purpose: the final comparison expects one warning for each cause, so the
    // repeat must stay quiet.
    noSystem->Play();
    noSystem->Play();
    EXPECT_FALSE(noSystem->IsPlaying());

    // Created only now, so that the first source has met a world without audio. The second source
    // then fails for its missing clip alone.
    AudioSystem audio(world, std::make_unique<NullAudioBackend>());
    auto* noClip = world.CreateObject("NoClip")->AddComponent<AudioSource>();
    noClip->Play();
    noClip->Play();
    EXPECT_FALSE(noClip->IsPlaying());
    EXPECT_DOUBLE_EQ(noClip->PlayPosition(), 0.0);

    EXPECT_EQ(log.Messages(Log::Level::WARNING),
              (std::vector<std::string>{"AudioSource: the world has no audio system",
                                        "AudioSource: no clip to play"}));
}

TEST(AudioClipCreate, RejectsMalformedPcmWithAReason) {
    struct Case {
        int rate;
        int channels;
        size_t samples;
        const char* reason;
    };
    // Each row breaks one rule only. For example, 9 samples do divide evenly into 3 channels, so
    // that row can fail only for the channel count, while 11 samples cannot fill 2-channel frames.
    const Case cases[] = {
        {0, 1, 10, "sample rate 0 is outside"},
        {500000, 1, 10, "sample rate 500000 is outside"},
        {22050, 3, 9, "3 channels"},
        {22050, 2, 11, "11 samples do not make whole 2-channel frames"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip =
            AudioClip::Create("bad", c.rate, c.channels, std::vector<int16_t>(c.samples), error);
        EXPECT_EQ(clip, nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The message must also name the clip, so that a log line tells which sound is broken.
        EXPECT_NE(error.find("\"bad\""), std::string::npos) << error;
    }
    std::string error;
    auto stereo = AudioClip::Create("ok", 8000, 2, std::vector<int16_t>(8000), error);
    ASSERT_TRUE(stereo);
    // A frame holds one sample per channel: 8000 / 2 = 4000 frames, and at 8000 frames per second
    // that is 0.5 seconds.
    EXPECT_EQ(stereo->FrameCount(), 4000u);
    EXPECT_DOUBLE_EQ(stereo->Length(), 0.5);
}

}  // namespace
}  // namespace engine
