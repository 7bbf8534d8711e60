/*
 * Drives the SDL backend first by voice id, then through an audio source in a world, and last with
 * a driver that does not exist. Playback positions follow a clock owned by the fixture, so they
 * can be compared exactly and no test has to wait. The driver is chosen through an environment
 * variable, which must be set before a backend is opened.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Every test opens SDL's dummy device (it consumes sound in real time, no hardware needed)
// unless it picks another driver itself.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    // The environment belongs to the whole process, so a driver picked by one test would otherwise
    // carry over into whatever runs next.
    void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    // Test time in seconds; it moves only when a test assigns it, and the clock below reads it
    // through `this`.
    double now = 0.0;
    AudioTimeSource clock = [this] { return now; };
};

TEST_F(SdlAudioBackendTest, PlaysASynthesizedClipOnTheDummyDeviceAndStops) {
    std::string error;
    auto backend = SdlAudioBackend::Open(clock, error);
    ASSERT_TRUE(backend) << error;
    SoundDef def;
    def.duration = 1.0f;
    auto clip = ClipSynth::Sound("beep", def);

    const VoiceId voice = backend->Start({clip, 0.0, false, 0.5f});
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(backend->Status(voice).exists);
    EXPECT_TRUE(backend->ChannelSounding(voice));

    backend->SetPaused(voice, true);
    EXPECT_FALSE(backend->ChannelSounding(voice));
    backend->SetPaused(voice, false);
    EXPECT_TRUE(backend->ChannelSounding(voice));

    // Seeking and switching the loop restart the channel where the voice stands.
    backend->Seek(voice, 0.5);
    EXPECT_TRUE(backend->ChannelSounding(voice));
    backend->SetLooping(voice, true);
    EXPECT_TRUE(backend->ChannelSounding(voice));
    // `now` has not moved since the seek, so the position is still exactly 0.5, also after the
    // switch to looping.
    EXPECT_DOUBLE_EQ(backend->Status(voice).position, 0.5);

    backend->Stop(voice);
    EXPECT_FALSE(backend->Status(voice).exists);
    EXPECT_FALSE(backend->ChannelSounding(voice));
}

TEST_F(SdlAudioBackendTest, SourcesPlayThroughTheDeviceAndFinishOnTheirClock) {
    World world;
    std::string error;
    auto opened = SdlAudioBackend::Open(clock, error);
    ASSERT_TRUE(opened) << error;
    // The audio system takes over the backend and leaves `opened` empty. It is declared after the
    // world and so is destroyed before it.
    AudioSystem audio(world, std::move(opened));
    auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->SetClip(ClipSynth::MusicLoop("loop", MusicMood::CALM));

    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->SetPlayPosition(3.0);  // the channel restarts from the seek point
    now = 0.5;
    // The seek point plus the time that passed since: 3.0 + 0.5.
    EXPECT_DOUBLE_EQ(source->PlayPosition(), 3.5);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());

    source->SetClip(ClipSynth::Sound("short", SoundDef{}));
    source->Play();
    now += 1.0;
    world.Step();
    EXPECT_FALSE(source->IsPlaying());
    // The position stops at the clip's length and does not run on to the full second that passed.
    EXPECT_DOUBLE_EQ(source->PlayPosition(), source->ClipLength());
}

TEST_F(SdlAudioBackendTest, MissingDeviceFallsBackToSilenceWithOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> lines;
    Log::SetSink([&lines](const Log::Entry& e) { lines.push_back(e.message); });
    auto backend = SdlAudioBackend::OpenOrSilent(clock);
    // The sink refers to the local `lines`, so it is removed before the assertions, which may
    // leave the test early.
    Log::SetSink({});

    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->Name(), "null");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("the game goes on silent"), std::string::npos) << lines[0];

    const VoiceId voice = backend->Start({ClipSynth::Sound("beep", SoundDef{}), 0.0, false, 1.0f});
    now = 0.1;
    // Even without a device a voice advances with the clock.
    EXPECT_DOUBLE_EQ(backend->Status(voice).position, 0.1);
}

}  // namespace
}  // namespace engine
