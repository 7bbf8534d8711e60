#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Makes placeholder sounds from arithmetic: tones, sweeps and noises for interface and combat
// sounds, and short melodic loops for music, so the game has audio before recorded sounds
// exist. The output depends only on the definition (noise uses its own seeded generator, not
// the game's random stream), so the same definition always gives the same samples.
enum class Waveform { SQUARE, TRIANGLE, SAW, NOISE };

// Amplitude over a sound's life, in seconds; sustain is a level in 0..1. The release is taken
// from the end of the sound, so every sound ends at silence and loops without a click.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.6f;
    float release = 0.05f;
};

// One sound. A sweep glides exponentially from startHz to endHz; for noise the frequency is
// how often a new random level is drawn (low = rumble, high = hiss).
struct SoundDef {
    Waveform waveform = Waveform::SQUARE;
    float duration = 0.2f;
    float startHz = 440.0f;
    float endHz = 440.0f;
    float volume = 0.3f;
    float duty = 0.5f;  // share of the period a square wave spends high
    Envelope envelope;
    uint32_t seed = 1;
};

// A note of a melody: a MIDI pitch (69 is A4 at 440 Hz; kRest is silence) and a length in
// beats.
struct Note {
    static constexpr int kRest = -1;
    int pitch = kRest;
    float beats = 1.0f;
};

// One line of a melody, rendered note after note with its own waveform and envelope.
struct MelodyVoice {
    Waveform waveform = Waveform::SQUARE;
    float volume = 0.2f;
    float duty = 0.5f;
    Envelope envelope;
    std::vector<Note> notes;
};

// Voices mixed together; the clip lasts as long as the longest voice.
struct MelodyDef {
    float tempo = 120.0f;  // beats per minute
    std::vector<MelodyVoice> voices;
};

enum class MusicMood { BRIGHT, CALM, TENSE, SOMBER };

class ClipSynth {
public:
    static constexpr int kSampleRate = 22050;
    static constexpr float kMaxSeconds = 600.0f;

    // Durations are clamped to [0, kMaxSeconds], frequencies to [1 Hz, half the sample rate].
    static std::shared_ptr<const AudioClip> Sound(std::string name, const SoundDef& def);
    static std::shared_ptr<const AudioClip> Melody(std::string name, const MelodyDef& def);

    // Eight bars of a melody with bass in the given mood, made to loop.
    static MelodyDef MoodMelody(MusicMood mood);
    static std::shared_ptr<const AudioClip> MusicLoop(std::string name, MusicMood mood) {
        return Melody(std::move(name), MoodMelody(mood));
    }

    // The frequency of a MIDI pitch in equal temperament.
    static double PitchHz(int pitch);
};

}  // namespace engine
