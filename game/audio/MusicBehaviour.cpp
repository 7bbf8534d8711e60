/*
 * Steps one audio source through playing and fading, a little each frame. Play, Stop, FadeIn and
 * FadeOut set the state, and the first three also act on the source at once; Tick then moves the
 * volume and makes the transitions that need time. A finished fade-in becomes PLAYING, PLAYING
 * turns into a fade-out near the end of a clip that does not loop, and a finished fade-out becomes
 * IDLE.
 */
#include "game/audio/MusicBehaviour.h"

#include <algorithm>

#include "engine/data/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/core/Logger.h"

namespace game {

void MusicBehaviour::DescribeFields(engine::FieldList<MusicBehaviour>& f) {
    f.Add("volume", &MusicBehaviour::volume_).Check([](const MusicBehaviour& m) {
        return m.volume_ >= 0.0f && m.volume_ <= 1.0f ? "" : "volume must be within 0..1";
    });
}

void MusicBehaviour::Construct() {
    BehaviourBase::Construct();
    Source();
}

// The manager may start a track in the frame its object was made, before Construct has run,
// so the source is also looked up on first use.
engine::AudioSource* MusicBehaviour::Source() const {
    if (!music_ && Owner() != nullptr) {
        music_ = Owner()->FindComponent<engine::AudioSource>();
    }
    return music_.Get();
}

void MusicBehaviour::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (engine::AudioSource* source = Source()) {
        source->SetVolume(volume_);
    }
}

// Not playing is not enough: a source paused halfway is silent too, so the position must also
// equal the clip length.
bool MusicBehaviour::HasEnded() const {
    const engine::AudioSource* source = Source();
    return source != nullptr && !source->IsPlaying() &&
           source->PlayPosition() == source->ClipLength();
}

std::string MusicBehaviour::TrackName() const {
    const engine::AudioSource* source = Source();
    return source != nullptr ? source->Owner()->Name() : Owner()->Name();
}

void MusicBehaviour::Play() {
    state_ = STATE::PLAYING;
    Logger::Instance().Buffer("MusicBehaviour: Play music track: {0}", TrackName());
    if (engine::AudioSource* source = Source()) {
        // A fade-out leaves the source at volume 0, so the full volume is written back before it
        // starts.
        source->SetVolume(volume_);
        source->Play();
    }
}

void MusicBehaviour::Stop() {
    state_ = STATE::IDLE;
    Logger::Instance().Buffer("MusicBehaviour: Stop music track: {0}", TrackName());
    if (engine::AudioSource* source = Source()) {
        source->Stop();
    }
}

void MusicBehaviour::FadeIn(bool resume) {
    state_ = STATE::FADE_IN;
    engine::AudioSource* source = Source();
    if (source == nullptr) {
        return;
    }
    source->SetVolume(0.0f);
    if (resume) {
        source->Unpause();
    } else {
        source->Play();
    }
}

// The source is untouched here. TickFadeOut lowers it from whatever volume it has, so a fade-in
// cut short at 0.3 reaches silence in 0.6 seconds, and pauseOnly_ is read only then.
void MusicBehaviour::FadeOut(bool pause) {
    pauseOnly_ = pause;
    state_ = STATE::FADE_OUT;
}

void MusicBehaviour::Tick() {
    engine::AudioSource* source = Source();
    if (source == nullptr) {
        return;
    }
    const float delta = OwnerWorld()->Time().UnscaledDelta();
    switch (state_) {
        case STATE::PLAYING:
            TickPlaying(*source);
            break;
        case STATE::FADE_OUT:
            TickFadeOut(*source, delta);
            break;
        case STATE::FADE_IN:
            TickFadeIn(*source, delta);
            break;
        case STATE::IDLE:
            break;
    }
}

void MusicBehaviour::TickPlaying(engine::AudioSource& source) {
    // A 60 second clip starts fading from 58 seconds on, and a clip shorter than two seconds on
    // its first PLAYING tick.
    if (source.IsLooping() || source.PlayPosition() < source.ClipLength() - NEAR_END_SECONDS) {
        return;
    }
    Logger::Instance().Buffer("MusicBehaviour: Track `{0}` is nearly ended, fading out.",
                              TrackName());
    FadeOut(false);
}

void MusicBehaviour::TickFadeOut(engine::AudioSource& source, float delta) {
    // Clamping at exactly 0 makes the exact comparison below reliable.
    const float volume = std::max(source.Volume() - FADE_SPEED * delta, 0.0f);
    source.SetVolume(volume);
    if (volume != 0.0f) {
        return;
    }
    state_ = STATE::IDLE;
    Logger::Instance().Buffer("MusicBehaviour: Track `{0}` faded out ({1}).", TrackName(),
                              pauseOnly_ ? "and paused" : "and stopped");
    if (pauseOnly_) {
        source.Pause();
    } else {
        source.Stop();
    }
}

void MusicBehaviour::TickFadeIn(engine::AudioSource& source, float delta) {
    // The min yields volume_ itself at the top, so the exact comparison holds. With volume_ at 0.8
    // the rise from silence takes 1.6 seconds.
    const float volume = std::min(source.Volume() + FADE_SPEED * delta, volume_);
    source.SetVolume(volume);
    if (volume != volume_) {
        return;
    }
    Logger::Instance().Buffer("MusicBehaviour: Track `{0}` faded in.", TrackName());
    state_ = STATE::PLAYING;
}

}  // namespace game
