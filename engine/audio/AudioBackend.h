#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// Seconds on a monotonic clock. Play positions advance with it, so they follow real time,
// not the game clock: music keeps its pace while the game is paused. Tests inject their own.
using AudioTimeSource = std::function<double()>;

// The process's steady clock, in seconds since the first call.
AudioTimeSource SteadyAudioTime();

// A handle to one playing (or paused) voice; 0 is no voice. Handles of stopped voices are
// never reused, so a stale one is simply unknown to the backend.
using VoiceId = uint64_t;

// How to start a voice.
struct VoiceStart {
    std::shared_ptr<const AudioClip> clip;
    double fromSeconds = 0.0;
    bool loop = false;
    float gain = 1.0f;  // 0..1, volume with mute already applied
};

// What a backend knows about one voice.
struct VoiceStatus {
    bool exists = false;  // false once stopped, reaped after finishing, or never started
    bool paused = false;
    bool finished = false;  // a one-shot voice reached the end of its clip
    double position = 0.0;  // seconds into the clip
};

// Plays clips. Every voice has a play position kept on the backend's time source; a backend
// with a device renders the sound alongside. One-shot voices that finished are reaped by
// Update, which the audio system calls once per frame.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // A short name for logs ("null", "sdl").
    virtual std::string_view Name() const = 0;
    // Starts a voice; 0 when it cannot play (no clip).
    virtual VoiceId Start(const VoiceStart& start) = 0;
    // Each of these ignores an unknown voice.
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetLooping(VoiceId voice, bool loop) = 0;
    virtual void Seek(VoiceId voice, double seconds) = 0;
    virtual VoiceStatus Status(VoiceId voice) const = 0;
    virtual void Update() = 0;
};

}  // namespace engine
