/*
 * Simulates playback by the clock alone: a voice is a VoiceTimeline read against the injected time
 * source, and no samples are touched. Start hands out an id, the setters look the voice up and
 * ignore an unknown id, and Update removes voices that ran out.
 */
#include "engine/audio/NullAudioBackend.h"

namespace engine {

NullAudioBackend::NullAudioBackend(AudioTimeSource now) : now_(std::move(now)) {}

VoiceId NullAudioBackend::Start(const VoiceStart& start) {
    if (!start.clip) {
        return 0;
    }
    VoiceTimeline timeline(start.clip->Length(), start.fromSeconds, start.loop, now_());
    lastStarted_ = voices_.Add(Voice{start.clip, timeline, start.gain});
    return lastStarted_;
}

void NullAudioBackend::Stop(VoiceId voice) {
    voices_.Remove(voice);
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (Voice* v = voices_.Find(voice)) {
        paused ? v->timeline.Pause(now_()) : v->timeline.Resume(now_());
    }
}

void NullAudioBackend::SetGain(VoiceId voice, float gain) {
    if (Voice* v = voices_.Find(voice)) {
        v->gain = gain;
    }
}

void NullAudioBackend::SetLooping(VoiceId voice, bool loop) {
    if (Voice* v = voices_.Find(voice)) {
        v->timeline.SetLooping(loop, now_());
    }
}

void NullAudioBackend::Seek(VoiceId voice, double seconds) {
    if (Voice* v = voices_.Find(voice)) {
        v->timeline.Seek(seconds, now_());
    }
}

VoiceStatus NullAudioBackend::Status(VoiceId voice) const {
    const Voice* v = voices_.Find(voice);
    if (v == nullptr) {
        return {};
    }
    // One clock reading serves both the finished flag and the position, so the two cannot
    // disagree.
    const double now = now_();
    return {true, v->timeline.IsPaused(), v->timeline.IsFinished(now), v->timeline.Position(now)};
}

void NullAudioBackend::Update() {
    const double now = now_();
    // Paused and looping voices do not count as finished, so they stay until Stop. A removed voice
    // reports the default status from then on.
    voices_.Sweep([now](VoiceId, Voice& v) { return !v.timeline.IsFinished(now); });
}

float NullAudioBackend::Gain(VoiceId voice) const {
    const Voice* v = voices_.Find(voice);
    return v != nullptr ? v->gain : 0.0f;
}

}  // namespace engine
