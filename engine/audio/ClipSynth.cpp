/*
 * Renders sounds and melodies into 16-bit mono clips by summing oscillators in a buffer of
 * doubles. Sound renders one definition; Melody turns each sounded note into a definition of its
 * own and adds it at the frame where its beat falls, so voices mix by addition. RenderInto
 * multiplies volume, envelope and oscillator frame by frame, and ToClip clamps and quantises only
 * after the whole mix is summed. The mood tables at the end of the unnamed namespace feed
 * MoodMelody.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

// Everything here is plain arithmetic on doubles with phase accumulators: no sine tables or
// library transcendental calls inside the sample loop, so a definition renders the same
// samples on every run.
namespace {

constexpr double kRate = ClipSynth::kSampleRate;
constexpr double kNyquist = kRate / 2.0;

// A small xorshift generator private to one sound, so noise never touches the game's stream.
class NoiseSource {
public:
    // Xorshift maps a zero state to zero for ever, so seed 0 is replaced by a fixed non-zero
    // constant.
    explicit NoiseSource(uint32_t seed) : state_(seed != 0 ? seed : 0x9e3779b9u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Scales the 32-bit state to -1..1: the largest state, 4294967295, divided by 2147483647.5
        // is 2, which gives 1.
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

private:
    uint32_t state_;
};

size_t FramesFor(double seconds) {
    // Rounds to the nearest frame, so 0.2 s at 22050 Hz is 4410 frames. The clamp bounds the
    // buffer size and turns negative times into frame 0.
    return static_cast<size_t>(
        std::llround(std::clamp(seconds, 0.0, double{ClipSynth::kMaxSeconds}) * kRate));
}

double ClampHz(double hz) {
    return std::clamp(hz, 1.0, kNyquist);
}

// The envelope level at time t of a sound lasting `duration` seconds.
double EnvelopeAt(const Envelope& e, double t, double duration) {
    const double attack = std::max<double>(e.attack, 0.0);
    const double decay = std::max<double>(e.decay, 0.0);
    const double sustain = std::clamp<double>(e.sustain, 0.0, 1.0);
    double level = sustain;
    // A zero attack or decay makes its own condition false, so neither division can be by zero.
    // With attack 0.005, decay 0.05 and sustain 0.6, t = 0.03 gives 1 - 0.4 * 0.025 / 0.05 = 0.8.
    if (t < attack) {
        level = t / attack;
    } else if (t < attack + decay) {
        level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
    }
    const double release = std::max<double>(e.release, 0.0);
    const double tail = duration - t;
    // The release scales whatever level was reached instead of replacing it, so a sound too short
    // to finish its attack or decay still fades out. With a release of 0.05 and 0.01 s left, the
    // level is multiplied by 0.2.
    if (tail < release) {
        level *= std::max(tail, 0.0) / release;
    }
    return level;
}

struct Oscillator {
    Waveform waveform;
    double duty;
    NoiseSource noise;
    // Position within the current cycle as a fraction, kept in [0, 1) by Step.
    double phase = 0.0;
    double held = 0.0;

    // The value at the current phase, then the phase moves on by one sample at `hz`.
    double Step(double hz) {
        double v = 0.0;
        switch (waveform) {
            case Waveform::SQUARE:
                v = phase < duty ? 1.0 : -1.0;
                break;
            case Waveform::TRIANGLE:
                // Starts at the peak: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1, then it
                // climbs back.
                v = 4.0 * std::abs(phase - 0.5) - 1.0;
                break;
            case Waveform::SAW:
                v = 2.0 * phase - 1.0;
                break;
            case Waveform::NOISE:
                v = held;
                break;
        }
        phase += hz / kRate;
        // Each completed cycle draws the next noise level, which is then held until the next wrap.
        // At 11025 Hz the phase moves 0.5 per sample, so the level changes every second sample.
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            held = noise.Next();
        }
        return v;
    }
};

// Adds one sound into `mix` starting at frame `offset`; the mix grows as needed.
void RenderInto(std::vector<double>& mix, size_t offset, const SoundDef& def) {
    const size_t frames = FramesFor(def.duration);
    const double duration = static_cast<double>(frames) / kRate;
    // The max keeps a short sound from cutting off longer material that is already in the mix.
    mix.resize(std::max(mix.size(), offset + frames), 0.0);
    const double startHz = ClampHz(def.startHz);
    // The constant factor per frame whose product over all frames is endHz / startHz. From 440 to
    // 880 Hz in 4410 frames it is 2^(1/4410), which puts the halfway point near 622 Hz. Clamping
    // both ends to at least 1 Hz keeps the ratio finite and positive.
    const double glide = frames > 0 ? std::pow(ClampHz(def.endHz) / startHz, 1.0 / frames) : 1.0;
    Oscillator osc{def.waveform, std::clamp<double>(def.duty, 0.0, 1.0), NoiseSource(def.seed)};
    // Without this first draw, a noise sound would output zeros until its phase wrapped for the
    // first time.
    osc.held = osc.noise.Next();
    double hz = startHz;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        mix[offset + i] += def.volume * EnvelopeAt(def.envelope, t, duration) * osc.Step(hz);
        hz *= glide;
    }
}

std::shared_ptr<const AudioClip> ToClip(std::string name, const std::vector<double>& mix) {
    std::vector<int16_t> samples(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        // Overlapping voices can sum past full scale; clamping first keeps the cast from
        // overflowing, so 1.5 becomes 32767. Scaling by 32767 makes both extremes symmetric.
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32767.0));
    }
    std::string error;
    return AudioClip::Create(std::move(name), ClipSynth::kSampleRate, 1, std::move(samples), error);
}

std::vector<Note> Notes(std::initializer_list<std::pair<int, float>> list) {
    std::vector<Note> notes;
    notes.reserve(list.size());
    for (const auto& [pitch, beats] : list) {
        notes.push_back({pitch, beats});
    }
    return notes;
}

// The same bar of notes `count` times over.
std::vector<Note> Repeat(const std::vector<Note>& bar, int count) {
    std::vector<Note> notes;
    for (int i = 0; i < count; ++i) {
        notes.insert(notes.end(), bar.begin(), bar.end());
    }
    return notes;
}

std::vector<Note> Join(std::initializer_list<std::vector<Note>> parts) {
    std::vector<Note> notes;
    for (const auto& part : parts) {
        notes.insert(notes.end(), part.begin(), part.end());
    }
    return notes;
}

constexpr Envelope kLead{0.01f, 0.08f, 0.6f, 0.06f};
constexpr Envelope kBass{0.01f, 0.1f, 0.8f, 0.05f};
constexpr Envelope kPad{0.08f, 0.2f, 0.7f, 0.2f};
// With sustain 0 the level reaches silence after 0.041 s however long the note is, so a hit stays
// short within its beat.
constexpr Envelope kHat{0.001f, 0.04f, 0.0f, 0.01f};

// The tables below are written one bar (four beats) per line: {MIDI pitch, beats}.
// clang-format off
MelodyDef Bright() {
    // The voices of a mood must add up to the same number of beats, here 32, because Melody takes
    // the longest one as the clip length and a shorter voice would leave a gap before the loop
    // restarts.
    MelodyVoice lead{Waveform::SQUARE, 0.16f, 0.25f, kLead, Notes({
        {72, 1}, {76, 1}, {79, 1}, {76, 1},
        {77, 1}, {81, 1}, {79, 2},
        {76, 1}, {79, 1}, {84, 1}, {79, 1},
        {81, 1}, {77, 1}, {79, 2},
        {76, 1}, {74, 1}, {72, 1}, {74, 1},
        {76, 1}, {77, 1}, {79, 2},
        {77, 1}, {76, 1}, {74, 1}, {71, 1},
        {72, 4}})};
    MelodyVoice bass{Waveform::TRIANGLE, 0.3f, 0.5f, kBass, Notes({
        {48, 2}, {55, 2},
        {53, 2}, {55, 2},
        {48, 2}, {55, 2},
        {53, 2}, {55, 2},
        {48, 2}, {50, 2},
        {52, 2}, {55, 2},
        {53, 2}, {55, 2},
        {48, 4}})};
    return {132.0f, {lead, bass}};
}

MelodyDef Calm() {
    MelodyVoice lead{Waveform::TRIANGLE, 0.3f, 0.5f, kPad, Notes({
        {69, 2}, {72, 2},
        {71, 2}, {67, 2},
        {69, 2}, {76, 2},
        {74, 4},
        {72, 2}, {71, 2},
        {69, 2}, {67, 2},
        {65, 2}, {67, 2},
        {69, 4}})};
    MelodyVoice bass{Waveform::TRIANGLE, 0.3f, 0.5f, kPad, Notes({
        {45, 4}, {43, 4}, {41, 4}, {43, 4}, {45, 4}, {40, 4}, {41, 4}, {45, 4}})};
    return {90.0f, {lead, bass}};
}

MelodyDef Tense() {
    const auto eighths = [](int pitch, int count) { return Repeat(Notes({{pitch, 0.5f}}), count); };
    // Four bars of eighth notes: eight notes of 0.5 beats fill one bar, and the even bars swap
    // their last two for a lead-in. That makes 16 beats, so playing it twice matches the lead's
    // 32.
    const std::vector<Note> bassHalf = Join({
        eighths(40, 8),
        eighths(40, 6), Notes({{43, 0.5f}, {45, 0.5f}}),
        eighths(38, 8),
        eighths(38, 6), Notes({{40, 0.5f}, {43, 0.5f}})});
    MelodyVoice bass{Waveform::SQUARE, 0.12f, 0.5f, kBass, Repeat(bassHalf, 2)};
    MelodyVoice lead{Waveform::SQUARE, 0.12f, 0.5f, kLead, Notes({
        {64, 1.5f}, {67, 0.5f}, {66, 1}, {64, 1},
        {71, 2}, {69, 1}, {67, 1},
        {66, 1.5f}, {67, 0.5f}, {69, 1}, {66, 1},
        {64, 4},
        {64, 1.5f}, {67, 0.5f}, {71, 1}, {74, 1},
        {72, 2}, {71, 1}, {69, 1},
        {67, 1}, {66, 1}, {64, 1}, {62, 1},
        {64, 4}})};
    // For noise the pitch only sets how often a level is drawn: 120 is about 8372 Hz, which gives
    // a hiss. One hit per beat covers all 32 beats.
    MelodyVoice hat{Waveform::NOISE, 0.08f, 0.5f, kHat, Repeat(Notes({{120, 1}}), 32)};
    return {150.0f, {lead, bass, hat}};
}

MelodyDef Somber() {
    MelodyVoice lead{Waveform::TRIANGLE, 0.32f, 0.5f, kPad, Notes({
        {74, 2}, {72, 1}, {69, 1},
        {70, 3}, {69, 1},
        {67, 2}, {65, 1}, {64, 1},
        {62, 4},
        {65, 2}, {64, 1}, {62, 1},
        {61, 3}, {64, 1},
        {62, 4},
        {62, 4}})};
    MelodyVoice bass{Waveform::TRIANGLE, 0.28f, 0.5f, kPad, Notes({
        {50, 4}, {46, 4}, {43, 4}, {50, 4}, {46, 4}, {45, 4}, {50, 4}, {50, 4}})};
    return {70.0f, {lead, bass}};
}
// clang-format on

}  // namespace

MelodyDef ClipSynth::MoodMelody(MusicMood mood) {
    switch (mood) {
        case MusicMood::BRIGHT:
            return Bright();
        case MusicMood::CALM:
            return Calm();
        case MusicMood::TENSE:
            return Tense();
        case MusicMood::SOMBER:
            return Somber();
    }
    // Reached only by a value outside the enumerators.
    return Calm();
}

double ClipSynth::PitchHz(int pitch) {
    // Equal-tempered semitone ratios, 2^(k/12); octaves are exact powers of two.
    static constexpr std::array<double, 12> kSemitone = {
        1.0,
        1.0594630943592953,
        1.122462048309373,
        1.189207115002721,
        1.2599210498948732,
        1.3348398541700344,
        1.4142135623730951,
        1.4983070768766815,
        1.5874010519681994,
        1.681792830507429,
        1.7817974362806785,
        1.887748625363387,
    };
    const int fromA4 = pitch - 69;
    // Rounds down for negative distances too, where plain integer division would round toward zero
    // and give a negative table index. Pitch 60 is -9 from A4, so the octave is -1 and the index
    // 3: 440 * 1.1892 / 2 is about 261.63 Hz.
    const int octave = fromA4 >= 0 ? fromA4 / 12 : -((11 - fromA4) / 12);
    return std::ldexp(440.0 * kSemitone[static_cast<size_t>(fromA4 - octave * 12)], octave);
}

std::shared_ptr<const AudioClip> ClipSynth::Sound(std::string name, const SoundDef& def) {
    std::vector<double> mix;
    RenderInto(mix, 0, def);
    return ToClip(std::move(name), mix);
}

std::shared_ptr<const AudioClip> ClipSynth::Melody(std::string name, const MelodyDef& def) {
    // The lower bound of 1 keeps a zero or negative tempo from producing an infinite or negative
    // beat length.
    const double secondsPerBeat = 60.0 / std::max<double>(def.tempo, 1.0);
    std::vector<double> mix;
    size_t totalFrames = 0;
    for (const MelodyVoice& voice : def.voices) {
        double beat = 0.0;
        uint32_t seed = 1;
        for (const Note& note : voice.notes) {
            const double beats = std::max<double>(note.beats, 0.0);
            if (note.pitch != Note::kRest) {
                SoundDef sound;
                sound.waveform = voice.waveform;
                sound.duration = static_cast<float>(beats * secondsPerBeat);
                sound.startHz = sound.endHz = static_cast<float>(PitchHz(note.pitch));
                sound.volume = voice.volume;
                sound.duty = voice.duty;
                sound.envelope = voice.envelope;
                // Each sounded note gets its own seed, so successive noise hits differ while the
                // melody still renders identically every time.
                sound.seed = seed++;
                // The start comes from the running beat count, not from summed frame counts, so
                // rounding does not build up. At 132 beats per minute a beat is 10022.73 frames:
                // beat 8 starts at 80182, while eight rounded beats would give 80184. Starts
                // beyond kMaxSeconds land on the cap, and the final resize removes them.
                RenderInto(mix, FramesFor(beat * secondsPerBeat), sound);
            }
            // Rests skip the rendering but still advance the beat, which is what leaves the
            // silence.
            beat += beats;
        }
        totalFrames = std::max(totalFrames, FramesFor(beat * secondsPerBeat));
    }
    // The length follows the beats exactly, so a loop keeps its tempo across the seam; a
    // note's last frame lost to rounding is already silent from its release.
    mix.resize(totalFrames, 0.0);
    return ToClip(std::move(name), mix);
}

}  // namespace engine
