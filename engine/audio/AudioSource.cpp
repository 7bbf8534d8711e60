#include "engine/audio/AudioSource.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/audio/AudioSystem.h"
#include "engine/data/FieldList.h"
#include "engine/data/JsonText.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// A name the world's audio system does not know is a fault of the data, told at load time;
// without an audio system nothing sounds anyway, so any name will do.
void AudioSource::DescribeFields(FieldList<AudioSource>& f) {
    f.Add("clip", &AudioSource::clip_)
        .Add("volume", &AudioSource::volume_)
        .Add("mute", &AudioSource::muted_)
        .Add("loop", &AudioSource::loop_)
        .Check([](const AudioSource& s) {
            if (!(s.volume_ >= 0.0f && s.volume_ <= 1.0f)) {
                return fmt::format("volume {0} is outside 0..1", s.volume_);
            }
            const World* world = s.OwnerWorld();
            const AudioSystem* audio =
                world != nullptr ? world->FindSystem<AudioSystem>() : nullptr;
            if (s.clip_.Unresolved() && audio != nullptr && !audio->FindClip(s.clip_.name)) {
                return "unknown audio clip " + JsonText::Quote(s.clip_.name);
            }
            return std::string();
        });
}

AudioBackend* AudioSource::Backend() const {
    World* world = OwnerWorld();
    AudioSystem* system = world != nullptr ? world->FindSystem<AudioSystem>() : nullptr;
    return system != nullptr ? &system->Backend() : nullptr;
}

VoiceStatus AudioSource::Status() const {
    AudioBackend* backend = Backend();
    return voice_ != 0 && backend != nullptr ? backend->Status(voice_) : VoiceStatus{};
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    Stop();
    clip_.name = clip != nullptr ? clip->Name() : std::string();
    clip_.asset = std::move(clip);
}

void AudioSource::FindNamedClip() {
    if (!clip_.Unresolved()) {
        return;
    }
    World* world = OwnerWorld();
    if (const AudioSystem* audio = world != nullptr ? world->FindSystem<AudioSystem>() : nullptr) {
        clip_.asset = audio->FindClip(clip_.name);
    }
}

// A missing clip or audio system is a set-up fault of the scene; one line per source is
// enough to find it without flooding the log from a sound that fires every shot.
bool AudioSource::CanStart() {
    const char* problem = nullptr;
    if (!clip_.asset) {
        problem = "AudioSource: no clip to play";
    } else if (Backend() == nullptr) {
        problem = "AudioSource: the world has no audio system";
    } else if (!IsActiveAndEnabled()) {
        problem = "AudioSource: cannot play while disabled";
    }
    if (problem != nullptr && !warned_) {
        warned_ = true;
        Log::Warning(problem, OwnerPath());
    }
    return problem == nullptr;
}

void AudioSource::Play() {
    if (!CanStart()) {
        return;
    }
    AudioBackend* backend = Backend();
    backend->Stop(voice_);
    voice_ = backend->Start({clip_.asset, startAt_, loop_, EffectiveGain()});
    startAt_ = 0.0;
}

void AudioSource::Stop() {
    if (AudioBackend* backend = Backend()) {
        backend->Stop(voice_);
    }
    voice_ = 0;
    startAt_ = 0.0;
}

void AudioSource::Pause() {
    if (IsPlaying()) {
        Backend()->SetPaused(voice_, true);
    }
}

void AudioSource::Unpause() {
    if (IsPaused()) {
        Backend()->SetPaused(voice_, false);
    }
}

bool AudioSource::IsPlaying() const {
    const VoiceStatus s = Status();
    return s.exists && !s.paused && !s.finished;
}

bool AudioSource::IsPaused() const {
    const VoiceStatus s = Status();
    return s.exists && s.paused;
}

// A voice that is gone without a Stop played to its end.
double AudioSource::PlayPosition() const {
    if (voice_ == 0) {
        return startAt_;
    }
    const VoiceStatus s = Status();
    return s.exists ? s.position : ClipLength();
}

void AudioSource::SetPlayPosition(double seconds) {
    const double clamped = std::clamp(seconds, 0.0, ClipLength());
    const VoiceStatus s = Status();
    if (s.exists && !s.finished) {
        Backend()->Seek(voice_, clamped);
        return;
    }
    Stop();
    startAt_ = clamped;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioBackend* backend = Backend()) {
        backend->SetGain(voice_, EffectiveGain());
    }
}

void AudioSource::SetMuted(bool muted) {
    muted_ = muted;
    if (AudioBackend* backend = Backend()) {
        backend->SetGain(voice_, EffectiveGain());
    }
}

// A clip that already played to its end stays ended: looping applies from the next Play.
void AudioSource::SetLooping(bool loop) {
    loop_ = loop;
    const VoiceStatus s = Status();
    if (s.exists && !s.finished) {
        Backend()->SetLooping(voice_, loop);
    }
}

}  // namespace engine
