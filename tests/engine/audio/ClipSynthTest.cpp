/*
 * Checks the synthesizer by the samples it returns: repeatability, length, pitch, quiet edges and
 * mixing. Two helpers reduce a sample vector to one number, sign changes standing in for frequency
 * and the largest magnitude for loudness, so that limits and tolerances can replace stored
 * waveforms. Each test builds its own definitions and clips and shares no state with the others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/ClipSynth.h"

namespace engine {
namespace {

// Zero counts as non-negative: a step from 0 to 5 is no change, one from -1 to 0 is. The first
// pair read is `from` and `from + 1`, so a range of fewer than two samples gives 0. `to` must not
// exceed the size.
int SignChanges(const std::vector<int16_t>& s, size_t from, size_t to) {
    int changes = 0;
    for (size_t i = from + 1; i < to; ++i) {
        changes += (s[i - 1] < 0) != (s[i] < 0);
    }
    return changes;
}

int Peak(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s) {
        // As an int, the magnitude of -32768 is 32768, which int16_t could not hold.
        peak = std::max(peak, std::abs(int{v}));
    }
    return peak;
}

TEST(ClipSynth, SameDefinitionGivesTheSameSamplesForEveryWaveform) {
    for (Waveform w : {Waveform::SQUARE, Waveform::TRIANGLE, Waveform::SAW, Waveform::NOISE}) {
        SoundDef def;
        def.waveform = w;
        def.startHz = 300.0f;
        def.endHz = 900.0f;
        auto a = ClipSynth::Sound("a", def);
        auto b = ClipSynth::Sound("b", def);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->Samples(), b->Samples()) << static_cast<int>(w);
        // Two silent clips would also compare equal, so each waveform must be audible as well.
        EXPECT_GT(Peak(a->Samples()), 1000) << static_cast<int>(w);
    }
    SoundDef noise;
    noise.waveform = Waveform::NOISE;
    noise.startHz = noise.endHz = 8000.0f;
    SoundDef reseeded = noise;
    // Only the seed differs between the two definitions, so the change in the samples has to come
    // from it.
    reseeded.seed = 2;
    EXPECT_NE(ClipSynth::Sound("n", noise)->Samples(), ClipSynth::Sound("n", reseeded)->Samples());
}

TEST(ClipSynth, LengthFollowsTheDurationAndIsClamped) {
    const struct {
        float duration;
        size_t frames;
    } cases[] = {{0.0f, 0}, {-1.0f, 0}, {0.1f, 2205}, {0.25f, 5513}, {1.0f, 22050}};
    // 0.25 s x 22050 is 5512.5 frames, rounded up to 5513. A zero or negative duration still gives
    // a clip, one with no frames, and not a null pointer.
    for (const auto& c : cases) {
        SoundDef def;
        def.duration = c.duration;
        auto clip = ClipSynth::Sound("len", def);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->FrameCount(), c.frames) << c.duration;
        EXPECT_EQ(clip->SampleRate(), ClipSynth::kSampleRate);
        EXPECT_EQ(clip->Channels(), 1);
    }
}

// A 441 Hz square wave changes sign twice per period; a sweep crosses faster as it rises.
TEST(ClipSynth, ToneAndSweepHaveTheirPitch) {
    SoundDef tone;
    tone.duration = 1.0f;
    tone.startHz = tone.endHz = 441.0f;
    tone.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    auto clip = ClipSynth::Sound("tone", tone);
    // One second holds 441 periods, hence 882 changes; the tolerance leaves room for the ends of
    // the clip.
    EXPECT_NEAR(SignChanges(clip->Samples(), 0, clip->FrameCount()), 882, 2);

    SoundDef sweep = tone;
    sweep.startHz = 200.0f;
    sweep.endHz = 1600.0f;
    auto up = ClipSynth::Sound("sweep", sweep)->Samples();
    const size_t half = up.size() / 2;
    // With a linear rise the halves would average 550 and 1250 Hz, a ratio of about 2.3, which
    // clears the factor of 2.
    EXPECT_GT(SignChanges(up, half, up.size()), 2 * SignChanges(up, 0, half));
}

TEST(ClipSynth, SoundsStartAndEndInSilence) {
    SoundDef def;
    def.duration = 0.3f;
    def.volume = 1.0f;
    auto s = ClipSynth::Sound("click", def)->Samples();
    EXPECT_EQ(s.front(), 0);
    EXPECT_LT(std::abs(int{s.back()}), 100);
    EXPECT_GT(Peak(s), 32000);
}

TEST(ClipSynth, PitchesAreEqualTempered) {
    // Pitch 69 is the 440 Hz reference and 12 steps double the frequency. Pitch 60 lies 9 steps
    // below it: 440 x 2^(-9/12) = 261.6256.
    const struct {
        int pitch;
        double hz;
    } cases[] = {{69, 440.0},    {81, 880.0},    {57, 220.0}, {60, 261.6256},
                 {68, 415.3047}, {56, 207.6523}, {45, 110.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(ClipSynth::PitchHz(c.pitch), c.hz, 1e-3) << c.pitch;
    }
}

// Music loops last a whole number of bars at their tempo and meet silence at the seam.
TEST(ClipSynth, MusicLoopsKeepTheirBeatsAndLoopCleanly) {
    for (MusicMood mood :
         {MusicMood::BRIGHT, MusicMood::CALM, MusicMood::TENSE, MusicMood::SOMBER}) {
        const MelodyDef def = ClipSynth::MoodMelody(mood);
        auto clip = ClipSynth::Melody("loop", def);
        ASSERT_TRUE(clip);
        // The 32 beats are a fixed length: at a tempo of 120 they would last 16 s, or 352800
        // frames.
        const double seconds = 32.0 * 60.0 / def.tempo;
        EXPECT_EQ(clip->FrameCount(), static_cast<size_t>(std::llround(seconds * 22050)))
            << static_cast<int>(mood);
        const auto& s = clip->Samples();
        EXPECT_LT(std::abs(int{s.front()}), 100);
        EXPECT_LT(std::abs(int{s.back()}), 100);
        EXPECT_GT(Peak(s), 3000);
        EXPECT_EQ(s, ClipSynth::MusicLoop("again", mood)->Samples());
    }
}

TEST(ClipSynth, RestsAreSilentAndVoicesOfDifferentLengthsPad) {
    MelodyDef def;
    // At 60 beats a minute one beat is 22050 frames. The first voice ends after two beats and the
    // second rests for three, so the longer one sets the length and the last beat is padding.
    def.tempo = 60.0f;
    def.voices.push_back({Waveform::SQUARE, 0.5f, 0.5f, {}, {{Note::kRest, 1.0f}, {69, 1.0f}}});
    def.voices.push_back({Waveform::TRIANGLE, 0.5f, 0.5f, {}, {{Note::kRest, 3.0f}}});
    auto s = ClipSynth::Melody("rests", def)->Samples();
    ASSERT_EQ(s.size(), 3u * 22050u);
    EXPECT_EQ(Peak({s.begin(), s.begin() + 22050}), 0);
    EXPECT_GT(Peak({s.begin() + 22050, s.begin() + 44100}), 1000);
    EXPECT_EQ(Peak({s.begin() + 44100, s.end()}), 0);
}

// Two loud voices in unison sum past full scale: the mix clips instead of wrapping around.
TEST(ClipSynth, LoudMixesClipRatherThanWrap) {
    MelodyVoice loud{Waveform::SQUARE, 0.8f, 0.5f, {0.0f, 0.0f, 1.0f, 0.0f}, {{69, 1.0f}}};
    MelodyDef one{60.0f, {loud}};
    MelodyDef two{60.0f, {loud, loud}};
    auto single = ClipSynth::Melody("one", one)->Samples();
    auto both = ClipSynth::Melody("two", two)->Samples();
    ASSERT_EQ(single.size(), both.size());
    for (size_t i = 0; i < both.size(); ++i) {
        // Wrapping would flip signs: 0.8 + 0.8 is 1.6 of full scale, about 52427, which wraps to
        // -13109 in 16 bits. The lone voice stays in range and gives the right sign.
        ASSERT_EQ(both[i] < 0, single[i] < 0) << i;
    }
    // An exact 32767 also means that the negative half stops at -32767, since -32768 would give a
    // peak of 32768.
    EXPECT_EQ(Peak(both), 32767);
}

}  // namespace
}  // namespace engine
